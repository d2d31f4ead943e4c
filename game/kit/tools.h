#pragma once
// What the activity scenes do with their tools: a tool is a sprite with a
// home, picked up by a touch, following the finger, put back home.

#include <cstdint>

#include "engine/geometry.h"
#include "engine/node.h"

namespace game {

constexpr engine::Color3 kGrey{128, 128, 128};
constexpr engine::Color3 kWhite{255, 255, 255};

// An endless pulse: scale to 0.9 over `half` seconds, back to 1.0 over `half`.
void pulse(engine::Node* tool, double half);
// Greyed: a tint to (128, 128, 128) over 0.5 s.
void greyOut(engine::Node* tool);
// Picked up: scale 1, its running actions stopped, a tint to white over 0.5 s.
void pickUp(engine::Node* tool);
// Let go: it jumps home and pulses slowly (0.5 s halves).
void putHome(engine::Node* tool, engine::Vec2 home);

// The opacity a level shows: its low eight bits.
inline uint8_t levelOpacity(int level) { return static_cast<uint8_t>(level & 0xFF); }

}  // namespace game
