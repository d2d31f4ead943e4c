/*
 * Computes bounds, inverses and products of 2D transforms.
 */
#include "engine/geometry.h"

#include <algorithm>

namespace engine {

Rect Affine::boundsOf(const Rect& r) const {
    // All four corners are needed, since after a rotation any of them can be the outermost.
    const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                             apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {};  // a collapsed transform has no inverse; identity keeps callers sane
    const float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset goes back through the inverted matrix: scale 2 with shift 6 inverts to scale 0.5
    // with shift -3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// The result applies `o` first, then this: scale 2 times a shift of 3 shifts by 6.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

}  // namespace engine
