#pragma once
// The two integers that cross scenes.

#include <cstdint>

namespace game {

inline constexpr const char* kFinalKey = "final";  // chosen customer's index, 0..3
inline constexpr const char* kIdKey = "id";        // applied beard style's number

// "final" + 1, read once when a scene is built. 64-bit, so the largest
// stored integer does not overflow (it then names no customer).
std::int64_t readCustomerNumber();

}  // namespace game
