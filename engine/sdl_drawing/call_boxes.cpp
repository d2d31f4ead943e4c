/*
 * Turns a call's design bounds into a whole-pixel box that errs on the large side, and tests
 * whether one box lies within another.
 */
#include "engine/sdl_drawing/call_boxes.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
constexpr int kMargin = 2;
}  // namespace

SDL_Rect reachOf(const DrawList::Call& call, const Viewport& vp) {
    const Rect design = DrawList::boundsOf(call);
    const Vec2 a = vp.toPixels({design.x, design.y + design.height});
    const Vec2 b = vp.toPixels({design.x + design.width, design.y});
    // Rounding outward before the margin keeps partly covered pixels: edges at 10.2 and 20.5 give
    // x0 = 8, x1 = 23 and a width of 15.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))) - kMargin;
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y))) - kMargin;
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))) + kMargin;
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y))) + kMargin;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Shared edges count as inside, so a box contains itself.
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace engine::sdl
