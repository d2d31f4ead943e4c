/*
 * Turns each draw call into a Call value that copies its arguments and, for a picture, keeps a
 * pointer with a snapshot of its size, trim and byte count. play() switches on the kind to make
 * the same call on another renderer, and playInto() does so in recorded order. Pictures are held
 * by raw pointer, so a texture must stay alive until its last playback; comparing calls and
 * boundsOf() read the snapshot and never follow the pointer.
 */
#include "engine/core/draw_list.h"

#include <algorithm>

namespace engine {

namespace {
bool sameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool sameStyle(const DrawStyle& a, const DrawStyle& b) {
    return a.color == b.color && a.opacity == b.opacity && a.additive == b.additive;
}
bool sameRect(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

bool DrawList::Call::operator==(const Call& o) const {
    // Kind and style count for every call; beyond them only the fields that its kind fills are
    // compared.
    if (kind != o.kind || !sameStyle(style, o.style)) return false;
    if (kind == Kind::rect) return rect == o.rect;
    const bool samePicture = texture == o.texture && width == o.width && height == o.height &&
                             sameRect(trim, o.trim) && bytes == o.bytes;
    if (!samePicture) return false;
    if (kind == Kind::texture) return sameAffine(toDesign, o.toDesign);
    return centre == o.centre && size == o.size && degrees == o.degrees;
}

DrawList::Call DrawList::pictureCall(Kind kind, Texture& texture, const DrawStyle& style) {
    Call c;
    c.kind = kind;
    c.texture = &texture;
    c.width = texture.width;
    c.height = texture.height;
    c.trim = texture.trim;
    c.bytes = texture.bytes();
    c.style = style;
    return c;
}

void DrawList::drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) {
    Call c = pictureCall(Kind::texture, texture, style);
    c.toDesign = toDesign;
    calls_.push_back(c);
}

void DrawList::drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                         const DrawStyle& style) {
    Call c = pictureCall(Kind::point, texture, style);
    c.centre = centre;
    c.size = size;
    c.degrees = degrees;
    calls_.push_back(c);
}

void DrawList::fillRect(const Rect& designRect, Color3 color, uint8_t opacity) {
    Call c;
    c.kind = Kind::rect;
    c.rect = designRect;
    c.style = {color, opacity, false};
    calls_.push_back(c);
}

std::size_t DrawList::prepare(Texture& texture) {
    // Without a preparer nothing is made and 0 comes back; calls_ stays untouched either way.
    return preparer_ ? preparer_->prepare(texture) : 0;
}

void DrawList::play(const Call& c, Renderer& r) {
    switch (c.kind) {
        case Kind::texture: r.drawTexture(*c.texture, c.toDesign, c.style); break;
        case Kind::point: r.drawPoint(*c.texture, c.centre, c.size, c.degrees, c.style); break;
        case Kind::rect: r.fillRect(c.rect, c.style.color, c.style.opacity); break;
    }
}

void DrawList::playInto(Renderer& r) const {
    for (const Call& c : calls_) play(c, r);
}

Rect DrawList::boundsOf(const Call& c) {
    if (c.kind == Kind::rect) return c.rect;
    if (c.kind == Kind::point) {
        // The factor is just over half the square root of 2, so the box never falls short: size 10
        // gives half 7.072.
        const float half = c.size * 0.7072f;  // half the diagonal: turned any way
        return {c.centre.x - half, c.centre.y - half, 2 * half, 2 * half};
    }
    // The trim rectangle's corners (picture pixels, y up) where they land.
    const float width = static_cast<float>(c.trim.width);
    const float height = static_cast<float>(c.trim.height);
    // trim.y counts down from the picture's top, so it is flipped: height 100, trim.y 10 and trim
    // height 30 give bottom 60.
    const float bottom = static_cast<float>(c.height - c.trim.y) - height;
    return c.toDesign.boundsOf({static_cast<float>(c.trim.x), bottom, width, height});
}

}  // namespace engine
