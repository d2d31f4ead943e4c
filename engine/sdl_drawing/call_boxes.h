#pragma once
// Boxes in output pixels, shared by everything that works out which pixels a
// frame's calls reach: the changed part of a frame, what is kept under a
// changing picture and what later opaque pictures hide.

#include <SDL.h>

#include "engine/core/draw_list.h"
#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

// The box around a call in output pixels, grown by a margin: filtering and
// the whole-pixel rounding of a placement reach a little past its exact box.
SDL_Rect reachOf(const DrawList::Call& call, const Viewport& viewport);

bool contains(const SDL_Rect& outer, const SDL_Rect& inner);

inline long pixelsIn(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

}  // namespace engine::sdl
