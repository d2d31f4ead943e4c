#pragma once
// The two integers that cross scenes.

#include <cstddef>
#include <cstdint>

namespace game {

inline constexpr const char* kFinalKey = "final";  // chosen customer's index, 0..3
inline constexpr const char* kIdKey = "id";        // applied beard style's number

// How many customers "final" may name: those of the road in use, which the
// customer list tells whenever it changes (four in the game).
void useCustomerCount(std::size_t count);

// "final" + 1, read once when a scene is built: the chosen customer's
// number, from 1. Any other stored value is read as the first customer (as
// a store without "final" is), with a log line.
std::int64_t readCustomerNumber();

}  // namespace game
