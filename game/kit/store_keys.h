#pragma once
// The two integers that cross scenes, and the picture names built from them.

#include <cstdint>
#include <string>

namespace game {

inline constexpr const char* kFinalKey = "final";  // chosen customer's index, 0..3
inline constexpr const char* kIdKey = "id";        // applied beard style's number

// "final" + 1, read once when a scene is built. 64-bit, so the largest
// stored integer does not overflow (it then names no picture, which the
// engine logs).
std::int64_t readCustomerNumber();

// prefix + decimal number + suffix, e.g. numbered("p1_chr_", 2) == "p1_chr_2.png".
std::string numbered(const std::string& prefix, std::int64_t number,
                     const std::string& suffix = ".png");

}  // namespace game
