#pragma once
// What a new frame changes on a software renderer's output, which keeps the
// last frame's pixels: often only a small part (a tool pulsing at home, a
// customer blinking). Drawing that part alone must give the very pixels a
// whole frame would, so the part grows over every picture it would cut
// that is not a plain copy (a scaled or turned picture sampled from a cut
// rectangle could land a pixel differently).

#include <SDL.h>

#include <vector>

#include "engine/core/draw_list.h"
#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

struct Change {
    enum Kind { nothing, part, whole } kind = whole;
    std::vector<SDL_Rect> parts;  // for a part: apart from each other, in output pixels
};

Change changeBetween(const DrawList& now, const DrawList& before, const Viewport& viewport,
                     int outputWidth, int outputHeight);

// Whether a call draws anything inside `area` (output pixels).
bool touches(const DrawList::Call& call, const Viewport& viewport, const SDL_Rect& area);

// Grows `area` over every call it would cut that a cut would draw
// differently, until it cuts none; true if it grew.
bool growOverCuts(SDL_Rect& area, const std::vector<DrawList::Call>& calls,
                  const Viewport& viewport);

}  // namespace engine::sdl
