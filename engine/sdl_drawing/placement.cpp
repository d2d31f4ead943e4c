/*
 * Turns a picture's mapping into the numbers SDL's rectangle copies take. placementOf tells
 * whether a plain rectangle will do; pictureRect puts a piece into y-up coordinates, and its
 * result goes to plainRect, or to turnedRect together with the placement. The functions share no
 * state.
 */
#include "engine/sdl_drawing/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {

Placement placementOf(const Affine& m) {
    Placement p;
    p.sx = std::hypot(m.a, m.b);
    const float det = m.a * m.d - m.b * m.c;
    // The determinant carries the mirror in its sign: a = 2, d = -2 gives -4 / 2 = -2, upright and
    // not turned. A zero sx would divide by zero, hence the other branch.
    p.sy = p.sx > 0 ? det / p.sx : std::hypot(m.c, m.d);
    p.degrees = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
    p.turned = std::fabs(p.degrees) >= 1e-3 || p.sy > 0;
    return p;
}

// Rows count from the top, so y is flipped: in a picture 100 high, y = 10 and height 20 give
// bottom 70, top 90.
PictureRect pictureRect(const Texture& t, const PixelRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.x + r.width),
            static_cast<float>(t.height - r.y - r.height), static_cast<float>(t.height - r.y)};
}

SDL_FRect plainRect(const Affine& m, const PictureRect& r, bool wholePixels) {
    const Vec2 a = m.apply({r.left, r.top});
    const Vec2 b = m.apply({r.right, r.bottom});
    SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
    if (!wholePixels) return dst;
    // Edges are rounded, not sizes: a piece from 0.4 to 10.7 covers 0 to 11, and its neighbour
    // starts at 11.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    return {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
}

SDL_FRect turnedRect(const Affine& m, const PictureRect& r, const Placement& place) {
    const Vec2 centre = m.apply({(r.left + r.right) / 2, (r.bottom + r.top) / 2});
    const float w = (r.right - r.left) * place.sx;
    const float h = (r.top - r.bottom) * std::fabs(place.sy);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

SDL_FRect rotatedBounds(const SDL_FRect& r, double degrees, SDL_FPoint pivot) {
    if (std::fabs(degrees) < 1e-3) return r;
    const double rad = degrees * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    const SDL_FPoint corners[4] = {{0, 0}, {r.w, 0}, {0, r.h}, {r.w, r.h}};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i].x - pivot.x, y = corners[i].y - pivot.y;
        const float rx = x * c - y * s, ry = x * s + y * c;  // y down: clockwise on screen
        // The first corner seeds the bounds, as a pivot outside the rectangle may leave 0 out of
        // range.
        minX = i ? std::min(minX, rx) : rx;
        maxX = i ? std::max(maxX, rx) : rx;
        minY = i ? std::min(minY, ry) : ry;
        maxY = i ? std::max(maxY, ry) : ry;
    }
    return {r.x + pivot.x + minX, r.y + pivot.y + minY, maxX - minX, maxY - minY};
}

}  // namespace engine::sdl
