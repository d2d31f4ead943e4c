#pragma once
// The desktop program from its command line to its exit status:
// 0 when the game or the script ends, 1 when something it needs is missing,
// 2 for a bad command line or script.

#include <string>
#include <vector>

namespace host {

inline constexpr int kExitOk = 0;
inline constexpr int kExitMissing = 1;
inline constexpr int kExitUsage = 2;

// `args` excludes the program name.
int runProgram(const std::vector<std::string>& args);

}  // namespace host
