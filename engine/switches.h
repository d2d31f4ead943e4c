#pragma once
// Each of the engine's speed and memory measures can be switched off on
// its own, so what it buys can be measured: BARBERSHOP_OFF lists the ones
// switched off, separated by commas (barbershop-bench passes it on to the
// game it starts), e.g. BARBERSHOP_OFF=software-gl.
//
//   software-gl  keep an OpenGL renderer even when it is a software rasteriser
//   same-frame   draw and present every frame, even one that shows nothing new
//                (and so the whole of it: changed-part compares frames too)
//   changed-part on a software renderer, draw and present the whole of a
//                frame that changed, not only the part that changed
//   kept-below   on a software renderer, draw again every picture under one
//                that changes, not copy back what lay under it, kept from
//                the frame that drew it
//   first-pictures  leave the first scene's pictures to be decoded and
//                copied by its first frame, not before it
//   copies-between-frames  make the next scene's renderer copies while
//                a frame is drawn, not once it is shown
//   hidden-parts draw every call of a frame whole, even where later opaque
//                pictures cover it
//   packed-pixels  keep a picture's pixels as they are (three bytes a pixel
//                when opaque, else four), not in runs of one colour

#include <string_view>

namespace engine {

bool isSwitchedOff(std::string_view measure);

}  // namespace engine
