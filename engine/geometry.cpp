/*
 * Inverts and composes 2D affine maps in which x becomes a*x + c*y + tx and y becomes b*x + d*y +
 * ty.
 */
#include "engine/geometry.h"

namespace engine {

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {};  // a collapsed transform has no inverse; identity keeps callers sane
    const float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Needs the inverted matrix first: scale 2 with tx 10 gives -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// The right operand applies first, then this one.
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
