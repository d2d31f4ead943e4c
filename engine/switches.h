#pragma once
// Each of the engine's speed and memory measures can be switched off on
// its own, so what it buys can be measured: BARBERSHOP_OFF lists the ones
// switched off, separated by commas (barbershop-bench passes it on to the
// game it starts), e.g. BARBERSHOP_OFF=software-gl.
//
//   software-gl  keep an OpenGL renderer even when it is a software rasteriser
//   same-frame   draw and present every frame, even one that shows nothing new
//   shade-in-place  blend the software renderer's translucent fills by reading
//                the picture back and copying it again

#include <string_view>

namespace engine {

bool isSwitchedOff(std::string_view measure);

}  // namespace engine
