#pragma once
// The engine's speed measures a player feels can each be switched off, so
// what it buys can be measured again: BARBERSHOP_OFF lists the ones switched
// off, separated by commas (barbershop-bench passes it on to the game it
// starts), e.g. BARBERSHOP_OFF=software-gl.
//
//   software-gl  keep an OpenGL renderer even when it is a software rasteriser
//                (it keeps a dozen threads busy: a scene at rest takes a
//                quarter to three quarters of a core, against 1-4%)
//   changed-part on a software renderer, draw and present the whole of a
//                frame that changed, not only the part that changed over
//                what lay under it, kept (a scene at rest takes about four
//                times the CPU)

#include <string_view>

namespace engine {

bool isSwitchedOff(std::string_view measure);

}  // namespace engine
