#pragma once
// The two integers that cross scenes, and the picture names built from them.

#include <cstdint>
#include <string>

namespace game {

inline constexpr const char* kFinalKey = "final";  // chosen customer's index, 0..3
inline constexpr const char* kIdKey = "id";        // applied beard style's number
inline constexpr int kCustomerIndices = 4;         // "final" is one of 0 .. this - 1

// "final" + 1, read once when a scene is built: the chosen customer's
// number, 1 to 4. Any other stored value is read as the first customer (as
// a store without "final" is), with a log line.
std::int64_t readCustomerNumber();

// prefix + decimal number + suffix, e.g. numbered("p1_chr_", 2) == "p1_chr_2.png".
std::string numbered(const std::string& prefix, std::int64_t number,
                     const std::string& suffix = ".png");

}  // namespace game
