#pragma once
// Small helpers for writing the trace's JSON by hand.

#include <string>

namespace engine::json {

// Shortest text that reads back as the same number: 547.5, 958, 0.8.
std::string number(double value);
std::string number(float value);
std::string quoted(const std::string& text);  // escaped and in quotes
std::string seconds(double t);                // three decimals: 1.517

}  // namespace engine::json
