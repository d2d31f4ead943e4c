#pragma once
// Playing a recorded frame into an SDL renderer without drawing what later
// pictures hide: where a later call covers the output with fully opaque
// pixels (a customer's body over the background, a board over a wall),
// nothing drawn there before shows, so it is not drawn. A call copied
// unscaled and unturned on whole pixels (or a fill) gives the same pixels
// cut anywhere: it is drawn in its visible pieces, each a clip rectangle;
// any other call is left out only when it is hidden whole. The frame's
// picture stays the same byte for byte. Every frame the window, the
// headless shots and the benchmark draw is played here.

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

// A call's visible pieces: `drawn` false when it is hidden (or outside the
// clip) altogether; no pieces when it is drawn whole.
struct PlannedCall {
    bool drawn = true;
    std::vector<SDL_Rect> pieces;
};

// What each of `calls` (in drawing order) draws inside `clip` (output
// pixels) on a software renderer with that viewport.
std::vector<PlannedCall> planVisible(const std::vector<const DrawList::Call*>& calls,
                                     const Viewport& viewport, const SDL_Rect& clip);

// Plays the calls of `list` that `wanted` takes (all without one) into
// `renderer`, begun for this frame, leaving out what is hidden; on a
// renderer that is not software (where hiding saves nothing), plays them
// all as they are.
using CallFilter = std::function<bool(const DrawList::Call&)>;
void playVisible(const DrawList& list, SdlRenderer& renderer, const CallFilter& wanted = {});

}  // namespace engine::sdl
