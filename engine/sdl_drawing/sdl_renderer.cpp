#include "engine/sdl_drawing/sdl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/internal/pixel_math.h"
#include "engine/sdl_drawing/picture_copies.h"
#include "engine/sdl_drawing/shade_in_place.h"

namespace engine::sdl {

// Viewport ------------------------------------------------------------------------

Viewport Viewport::showAll(int outputWidth, int outputHeight, Vec2 designSize) {
    Viewport v;
    v.designSize = designSize;
    if (outputWidth <= 0 || outputHeight <= 0 || designSize.x <= 0 || designSize.y <= 0) return v;
    v.scale = std::min(outputWidth / designSize.x, outputHeight / designSize.y);
    v.offsetX = (outputWidth - designSize.x * v.scale) / 2;
    v.offsetY = (outputHeight - designSize.y * v.scale) / 2;
    return v;
}

Vec2 Viewport::toDesign(float pixelX, float pixelY) const {
    return {(pixelX - offsetX) / scale, designSize.y - (pixelY - offsetY) / scale};
}

Vec2 Viewport::toPixels(Vec2 design) const {
    return {offsetX + design.x * scale, offsetY + (designSize.y - design.y) * scale};
}

// Renderer --------------------------------------------------------------------------

namespace {

// The axis-aligned box of `r` turned clockwise by `degrees` about `pivot`
// (relative to its top-left corner).
SDL_FRect rotatedBounds(const SDL_FRect& r, double degrees, SDL_FPoint pivot) {
    if (std::fabs(degrees) < 1e-3) return r;
    const double rad = degrees * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    const SDL_FPoint corners[4] = {{0, 0}, {r.w, 0}, {0, r.h}, {r.w, r.h}};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i].x - pivot.x, y = corners[i].y - pivot.y;
        const float rx = x * c - y * s, ry = x * s + y * c;  // y down: clockwise on screen
        minX = i ? std::min(minX, rx) : rx;
        maxX = i ? std::max(maxX, rx) : rx;
        minY = i ? std::min(minY, ry) : ry;
        maxY = i ? std::max(maxY, ry) : ry;
    }
    return {r.x + pivot.x + minX, r.y + pivot.y + minY, maxX - minX, maxY - minY};
}

}  // namespace

void SdlRenderer::beginFrame(int outputWidth, int outputHeight, Vec2 designSize,
                             const SDL_Rect* only, bool clearPart) {
    viewport_ = Viewport::showAll(outputWidth, outputHeight, designSize);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!only) SDL_RenderClear(renderer_);
    // Nothing is drawn in the letter-box bars: tools waiting off-screen stay hidden.
    const Vec2 topLeft = viewport_.toPixels({0, designSize.y});
    const Vec2 bottomRight = viewport_.toPixels({designSize.x, 0});
    SDL_Rect clip{static_cast<int>(std::lround(topLeft.x)),
                  static_cast<int>(std::lround(topLeft.y)), 0, 0};
    clip.w = static_cast<int>(std::lround(bottomRight.x)) - clip.x;
    clip.h = static_cast<int>(std::lround(bottomRight.y)) - clip.y;
    if (only && !SDL_IntersectRect(&clip, only, &clip)) clip = {clip.x, clip.y, 0, 0};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (only && clearPart && clip.w > 0) SDL_RenderFillRect(renderer_, &clip);
    clip_ = frameClip_ = clip;
}

void SdlRenderer::clipTo(const SDL_Rect* piece) {
    clip_ = frameClip_;
    if (piece && !SDL_IntersectRect(&frameClip_, piece, &clip_)) clip_ = {clip_.x, clip_.y, 0, 0};
    SDL_RenderSetClipRect(renderer_, &clip_);
}

bool SdlRenderer::count(const SDL_FRect& drawn) {
    const float left = std::max(drawn.x, static_cast<float>(clip_.x));
    const float top = std::max(drawn.y, static_cast<float>(clip_.y));
    const float right = std::min(drawn.x + drawn.w, static_cast<float>(clip_.x + clip_.w));
    const float bottom = std::min(drawn.y + drawn.h, static_cast<float>(clip_.y + clip_.h));
    if (right <= left || bottom <= top) return false;
    ++counts_.calls;
    counts_.pixels += static_cast<std::uint64_t>(std::lround((right - left) * (bottom - top)));
    return true;
}

namespace {

// A mapping split into scale, clockwise rotation and a mirror (no shear).
struct Placement {
    float sx = 1;
    float sy = 1;  // negative for a picture the right way up: y grows downwards
    double degrees = 0;
    bool turned = false;  // rotated or mirrored: not a plain rectangle
};

Placement placementOf(const Affine& m) {
    Placement p;
    p.sx = std::hypot(m.a, m.b);
    const float det = m.a * m.d - m.b * m.c;
    p.sy = p.sx > 0 ? det / p.sx : std::hypot(m.c, m.d);
    p.degrees = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
    p.turned = std::fabs(p.degrees) >= 1e-3 || p.sy > 0;
    return p;
}

struct PictureRect {
    float left, right, bottom, top;  // picture pixels, y up
};

PictureRect pictureRect(const Texture& t, const PixelRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.x + r.width),
            static_cast<float>(t.height - r.y - r.height), static_cast<float>(t.height - r.y)};
}

// Where an unturned piece lands; on the software renderer in whole pixels
// with shared edges, so bands meet without a seam and an unscaled picture
// takes the plain copy.
SDL_FRect plainRect(const Affine& m, const PictureRect& r, bool wholePixels) {
    const Vec2 a = m.apply({r.left, r.top});
    const Vec2 b = m.apply({r.right, r.bottom});
    SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
    if (!wholePixels) return dst;
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    return {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
}

}  // namespace

void SdlRenderer::drawBands(const Texture& texture, const std::vector<SDL_Texture*>& bands,
                            const Affine& m, Copies* whole) {
    const Placement place = placementOf(m);
    const auto rects = texture.drawnBands();
    // Each piece turns about its own centre, placed where the mapping puts
    // it: together the pieces are the picture turned as a whole.
    auto drawTurned = [&](SDL_Texture* t, const PictureRect& r) {
        const Vec2 centre = m.apply({(r.left + r.right) / 2, (r.bottom + r.top) / 2});
        const float w = (r.right - r.left) * place.sx;
        const float h = (r.top - r.bottom) * std::fabs(place.sy);
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        if (!count(rotatedBounds(dst, place.degrees, {w / 2, h / 2}))) return;
        const SDL_RendererFlip flip = place.sy > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        if (SDL_Surface* s = ownTarget(); s && own_.copyEx(renderer_, s, t, dst, place.degrees,
                                                           {dst.w / 2.0f, dst.h / 2.0f}, flip))
            return;
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, place.degrees, nullptr, flip);
    };
    if (whole && software_ && place.turned && !texture.uniform) {
        if (SDL_Texture* t = turnedCopy(texture, *whole)) {
            Uint8 r = 255, g = 255, b = 255, a = 255;
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetTextureColorMod(bands[0], &r, &g, &b);
            SDL_GetTextureAlphaMod(bands[0], &a);
            SDL_GetTextureBlendMode(bands[0], &mode);
            SDL_SetTextureColorMod(t, r, g, b);
            SDL_SetTextureAlphaMod(t, a);
            SDL_SetTextureBlendMode(t, mode == SDL_BLENDMODE_ADD ? mode : SDL_BLENDMODE_BLEND);
            const PixelRect& trim = texture.trim;
            const PixelRect grown{trim.x - 1, trim.y - 1, trim.width + 2, trim.height + 2};
            drawTurned(t, pictureRect(texture, grown));
            return;
        }
    }
    // Software: one texture per band; otherwise one for the trim rectangle.
    // A one-colour picture stretches its one pixel over every band.
    const std::size_t pieces = software_ || texture.uniform ? rects.size() : 1;
    for (std::size_t i = 0; i < pieces; ++i) {
        SDL_Texture* t = texture.uniform ? bands[0] : bands[i];
        const PictureRect r =
            pictureRect(texture, pieces == 1 && !texture.uniform ? texture.trim : rects[i]);
        if (!place.turned) {
            const SDL_FRect dst = plainRect(m, r, software_);
            if (!count(dst)) continue;  // wholly outside: a tool waiting off the screen
            if (SDL_Surface* s = ownTarget(); s && own_.copy(renderer_, s, t, dst)) continue;
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            continue;
        }
        drawTurned(t, r);
    }
}

// A one-colour picture, unturned, on the software renderer: its bands as
// fills, which take no scaling at all.
bool SdlRenderer::fillBands(const Texture& texture, const Affine& m, const DrawStyle& style) {
    if (!software_ || !texture.uniform || style.additive || placementOf(m).turned) return false;
    const uint32_t p = texture.pixels[0];
    const Color3 color{static_cast<uint8_t>((p >> 24) * style.color.r / 255),
                       static_cast<uint8_t>(((p >> 16) & 0xFF) * style.color.g / 255),
                       static_cast<uint8_t>(((p >> 8) & 0xFF) * style.color.b / 255)};
    const auto alpha = static_cast<uint8_t>((p & 0xFF) * style.opacity / 255);
    if (alpha == 0) return true;
    for (const PixelRect& band : texture.drawnBands()) {
        const SDL_FRect dst = plainRect(m, pictureRect(texture, band), true);
        if (!count(dst)) continue;
        if (alpha != 255) {
            shade(dst, color, alpha);
            continue;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderFillRectF(renderer_, &dst);
    }
    return true;
}

Affine pixelsFrom(const Viewport& v, const Affine& toDesign) {
    Affine view;
    view.a = v.scale;
    view.d = -v.scale;
    view.tx = v.offsetX;
    view.ty = v.offsetY + v.designSize.y * v.scale;
    return view * toDesign;
}

namespace {

void setStyle(const std::vector<SDL_Texture*>& textures, Color3 color, uint8_t opacity,
              SDL_BlendMode mode) {
    for (SDL_Texture* t : textures) {
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, opacity);
        SDL_SetTextureBlendMode(t, mode);
    }
}

SDL_BlendMode modeFor(const Texture& texture, const DrawStyle& style) {
    if (style.additive) return SDL_BLENDMODE_ADD;
    return texture.opaque && style.opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

void SdlRenderer::drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) {
    if (style.opacity == 0) return;
    texture.load();
    if (texture.empty() || texture.pixels.empty()) return;
    if (fillBands(texture, pixelsFrom(viewport_, toDesign), style)) return;
    Copies* c = copiesOf(texture);
    if (!c) return;
    const SDL_BlendMode mode = modeFor(texture, style);
    const bool tinted = !isWhite(style.color) || style.opacity != 255;
    if (software_ && tinted && !style.additive) {
        const bool fresh = c->tinted.empty();
        if (fresh || !(c->tintColor == style.color) || c->tintOpacity != style.opacity) {
            counted(*c, CopyKind::tinted);
            uploadBands(texture, c->tinted, SDL_ScaleModeLinear, style.color, style.opacity,
                        !fresh);
            c->tintColor = style.color;
            c->tintOpacity = style.opacity;
        }
        setStyle(c->tinted, {}, 255, mode);
        drawBands(texture, c->tinted, pixelsFrom(viewport_, toDesign));
        return;
    }
    setStyle(c->bands, style.color, style.opacity, mode);
    drawBands(texture, c->bands, pixelsFrom(viewport_, toDesign), c);
}

void SdlRenderer::drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                            const DrawStyle& style) {
    if (style.opacity == 0 || !(size > 0)) return;
    texture.load();
    if (texture.empty() || texture.pixels.empty() || texture.width <= 0 || texture.height <= 0)
        return;
    Copies* c = copiesOf(texture);
    if (!c) return;
    std::vector<SDL_Texture*>* copies = &c->bands;
    if (software_) {
        if (c->points.empty()) {
            counted(*c, CopyKind::particles);
            uploadBands(texture, c->points, SDL_ScaleModeNearest, {}, 255, false);
        }
        copies = &c->points;
    }
    setStyle(*copies, style.color, style.opacity, modeFor(texture, style));
    // The picture's whole square, turned clockwise about its centre.
    Affine place;
    const double rad = degrees * std::numbers::pi / 180.0;
    const float cosR = static_cast<float>(std::cos(rad)), sinR = static_cast<float>(std::sin(rad));
    place.a = cosR * size / static_cast<float>(texture.width);
    place.b = -sinR * size / static_cast<float>(texture.width);
    place.c = sinR * size / static_cast<float>(texture.height);
    place.d = cosR * size / static_cast<float>(texture.height);
    const Vec2 half{texture.width / 2.0f, texture.height / 2.0f};
    place.tx = centre.x - (place.a * half.x + place.c * half.y);
    place.ty = centre.y - (place.b * half.x + place.d * half.y);
    drawBands(texture, *copies, pixelsFrom(viewport_, place));
}

// A translucent fill on the software renderer: what is drawn so far is read
// back, the colour blended in, and the result copied back as it is. Its
// blended fills and pictures take several times as long for a whole screen
// (the fade covers one every frame).
void SdlRenderer::shade(const SDL_FRect& area, Color3 color, uint8_t opacity) {
    const int x0 = std::max(clip_.x, static_cast<int>(std::lround(area.x)));
    const int y0 = std::max(clip_.y, static_cast<int>(std::lround(area.y)));
    const int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::lround(area.x + area.w)));
    const int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::lround(area.y + area.h)));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (shadeInPlace(renderer_, drawnSurface(renderer_, offscreen_), rect, color, opacity)) return;
    if (!shade_ || shadeWidth_ != clip_.w || shadeHeight_ != clip_.h) {
        if (shade_) SDL_DestroyTexture(shade_);
        shade_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   clip_.w, clip_.h);
        shadeWidth_ = clip_.w;
        shadeHeight_ = clip_.h;
        if (!shade_) return;
        SDL_SetTextureBlendMode(shade_, SDL_BLENDMODE_NONE);
    }
    scratch_.resize(static_cast<std::size_t>(rect.w) * rect.h);
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, scratch_.data(),
                             rect.w * 4) != 0)
        return;
    pixels::blendOver(scratch_.data(), scratch_.size(), color, opacity);
    const SDL_Rect inShade{x0 - clip_.x, y0 - clip_.y, rect.w, rect.h};
    if (SDL_UpdateTexture(shade_, &inShade, scratch_.data(), rect.w * 4) != 0) return;
    SDL_RenderCopy(renderer_, shade_, &inShade, &rect);
}

void SdlRenderer::fillRect(const Rect& designRect, Color3 color, uint8_t opacity) {
    if (opacity == 0 || designRect.width <= 0 || designRect.height <= 0) return;
    const Vec2 topLeft = viewport_.toPixels({designRect.x, designRect.y + designRect.height});
    const SDL_FRect r{topLeft.x, topLeft.y, designRect.width * viewport_.scale,
                      designRect.height * viewport_.scale};
    count(r);
    if (software_ && opacity != 255) {
        shade(r, color, opacity);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_,
                               opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, opacity);
    SDL_RenderFillRectF(renderer_, &r);
}

}  // namespace engine::sdl
