#pragma once
// The sound tool's --measure: every sound's figures in one table, then each
// sound's goals (goals.h) with what it measures and whether it meets them.

#include <string>
#include <vector>

namespace sound {

// `sources` are descriptions, or folders standing for the descriptions in
// them. Prints to stdout; returns 0 when every goal is met, 1 otherwise.
int printReport(const std::vector<std::string>& sources);

}  // namespace sound
