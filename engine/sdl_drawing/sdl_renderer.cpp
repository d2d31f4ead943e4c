/*
 * Maps design points (y up) onto a letter-boxed output (y down), draws through SDL under a clip
 * and attaches to each picture the textures made from it. beginFrame comes first in a frame: it
 * sets the viewport and the clip that clipTo, count and the drawing calls then read. drawTexture
 * and drawPoint load the picture, build its matrix to output pixels and hand both to the subclass,
 * which can get the textures from copiesOf. Those are made on first need and tracked here by weak
 * pointers, so the destructor can destroy them while the SDL renderer still exists.
 */
#include "engine/sdl_drawing/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sdl_drawing/picture_copies.h"
#include "engine/sdl_drawing/pixel_math.h"

namespace engine::sdl {

// Viewport ------------------------------------------------------------------------

Viewport Viewport::showAll(int outputWidth, int outputHeight, Vec2 designSize) {
    Viewport v;
    v.designSize = designSize;
    // A size of zero or less leaves scale 1 and offsets 0, so toDesign does not divide by zero.
    if (outputWidth <= 0 || outputHeight <= 0 || designSize.x <= 0 || designSize.y <= 0) return v;
    // The smaller ratio fits both ways and the leftover is halved: 1024 x 768 on 1920 x 1080 gives
    // min(1.875, 1.40625) = 1.40625, so 1440 pixels of width and bars of 240 left and right.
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

Affine pixelsFrom(const Viewport& v, const Affine& toDesign) {
    Affine view;
    view.a = v.scale;
    // Negative because design y grows up and pixel y down; `ty` then puts design y 0 on the area's
    // bottom edge, in agreement with toPixels.
    view.d = -v.scale;
    view.tx = v.offsetX;
    view.ty = v.offsetY + v.designSize.y * v.scale;
    return view * toDesign;
}

// Renderer --------------------------------------------------------------------------

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Renderer* renderer, LogSink log,
                                                 SDL_Surface* surface) {
    SDL_RendererInfo info{};
    // A null renderer or a failed query counts as not software and takes the GPU path, which is
    // not given `surface`.
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software) return softwareRenderer(renderer, std::move(log), surface);
    return gpuRenderer(renderer, std::move(log));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, LogSink log)
    : renderer_(renderer), log_(std::move(log)) {}

SdlRenderer::~SdlRenderer() {
    for (auto& weak : made_) {
        // A copy whose picture has gone no longer locks and is skipped.
        if (auto alive = weak.lock()) alive->destroy();
    }
}

void SdlRenderer::beginFrame(int outputWidth, int outputHeight, Vec2 designSize,
                             const SDL_Rect* only, bool clearPart) {
    viewport_ = Viewport::showAll(outputWidth, outputHeight, designSize);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // SDL_RenderClear ignores the clip and would wipe the part to be kept as well, so a partial
    // frame is cleared by the fill below instead.
    if (!only) SDL_RenderClear(renderer_);
    // Nothing is drawn in the letter-box bars: tools waiting off-screen stay hidden.
    const Vec2 topLeft = viewport_.toPixels({0, designSize.y});
    const Vec2 bottomRight = viewport_.toPixels({designSize.x, 0});
    SDL_Rect clip{static_cast<int>(std::lround(topLeft.x)),
                  static_cast<int>(std::lround(topLeft.y)), 0, 0};
    // Taken from the rounded edges, not from a rounded width: edges at 240.4 and 1679.6 give 240
    // to 1680, 1440 wide, where rounding the width 1439.2 would lose a column.
    clip.w = static_cast<int>(std::lround(bottomRight.x)) - clip.x;
    clip.h = static_cast<int>(std::lround(bottomRight.y)) - clip.y;
    // A part outside the design area leaves a clip of no size, for which count returns false.
    if (only && !SDL_IntersectRect(&clip, only, &clip)) clip = {clip.x, clip.y, 0, 0};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (only && clearPart && clip.w > 0) SDL_RenderFillRect(renderer_, &clip);
    clip_ = frameClip_ = clip;
}

void SdlRenderer::clipTo(const SDL_Rect* piece) {
    // Starts again from the frame's clip, so a new piece replaces the last one instead of
    // narrowing it further.
    clip_ = frameClip_;
    if (piece && !SDL_IntersectRect(&frameClip_, piece, &clip_)) clip_ = {clip_.x, clip_.y, 0, 0};
    SDL_RenderSetClipRect(renderer_, &clip_);
}

bool SdlRenderer::count(const SDL_FRect& drawn) {
    const float left = std::max(drawn.x, static_cast<float>(clip_.x));
    const float top = std::max(drawn.y, static_cast<float>(clip_.y));
    const float right = std::min(drawn.x + drawn.w, static_cast<float>(clip_.x + clip_.w));
    const float bottom = std::min(drawn.y + drawn.h, static_cast<float>(clip_.y + clip_.h));
    // A 10 x 10 piece half off the clip's left edge adds one call and 50 pixels; one that merely
    // touches the edge adds nothing.
    if (right <= left || bottom <= top) return false;
    ++counts_.calls;
    counts_.pixels += static_cast<std::uint64_t>(std::lround((right - left) * (bottom - top)));
    return true;
}

void SdlRenderer::sdlCopy(SDL_Texture* texture, const SDL_FRect& dst, double degrees,
                          SDL_RendererFlip flip, bool turned) {
    // The null centre makes SDL turn about the middle of `dst`. `flip` has no effect unless
    // `turned` is set.
    if (turned)
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr, flip);
    else
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void SdlRenderer::drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) {
    // Tested before load, so an invisible picture is not loaded for this draw.
    if (style.opacity == 0) return;
    texture.load();
    if (texture.empty() || texture.pixels.empty()) return;
    drawPicture(texture, pixelsFrom(viewport_, toDesign), style);
}

void SdlRenderer::drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                            const DrawStyle& style) {
    // Written as a negation so that a NaN size is refused too.
    if (style.opacity == 0 || !(size > 0)) return;
    texture.load();
    if (texture.empty() || texture.pixels.empty() || texture.width <= 0 || texture.height <= 0)
        return;
    // The picture's whole square, turned clockwise about its centre.
    Affine place;
    const double rad = degrees * std::numbers::pi / 180.0;
    const float cosR = static_cast<float>(std::cos(rad)), sinR = static_cast<float>(std::sin(rad));
    // Each axis is scaled by `size` over its own length, so a picture that is not square is
    // stretched into the square.
    place.a = cosR * size / static_cast<float>(texture.width);
    place.b = -sinR * size / static_cast<float>(texture.width);
    place.c = sinR * size / static_cast<float>(texture.height);
    place.d = cosR * size / static_cast<float>(texture.height);
    const Vec2 half{texture.width / 2.0f, texture.height / 2.0f};
    // Chosen so that the picture's middle lands on `centre`: 64 x 64 at size 16, unturned, has a =
    // 0.25, so for centre.x 100 tx is 100 - 0.25 * 32 = 92.
    place.tx = centre.x - (place.a * half.x + place.c * half.y);
    place.ty = centre.y - (place.b * half.x + place.d * half.y);
    drawParticle(texture, pixelsFrom(viewport_, place), style);
}

void SdlRenderer::fillRect(const Rect& designRect, Color3 color, uint8_t opacity) {
    if (opacity == 0 || designRect.width <= 0 || designRect.height <= 0) return;
    // With y up the rectangle's top is y + height, which becomes the smaller pixel y that SDL
    // wants as the origin.
    const Vec2 topLeft = viewport_.toPixels({designRect.x, designRect.y + designRect.height});
    const SDL_FRect r{topLeft.x, topLeft.y, designRect.width * viewport_.scale,
                      designRect.height * viewport_.scale};
    // Counted ahead of both branches, as shade expects an area counted already.
    count(r);
    if (opacity != 255) {
        shade(r, color, opacity);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::shade(const SDL_FRect& area, Color3 color, uint8_t opacity) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, opacity);
    SDL_RenderFillRectF(renderer_, &area);
}

// Copies ---------------------------------------------------------------------------

void destroyAll(std::vector<SDL_Texture*>& textures) {
    for (SDL_Texture* t : textures) {
        // Entries can be null, since the result of makeTexture is stored even when it failed.
        if (t) SDL_DestroyTexture(t);
    }
    textures.clear();
}

SdlRenderer::Copies* copiesIn(const Texture& t) {
    // The cast gives null when the picture has no copy or one of another type, so callers must
    // test it.
    return dynamic_cast<SdlRenderer::Copies*>(TextureInternals::rendererCopy(t));
}

void SdlRenderer::readArgb(const Texture& texture, std::size_t first, std::size_t count,
                           uint32_t* to) {
    // Converted in place, so `to` needs room for `count` words and no second buffer.
    texture.pixels.read(first, count, to);
    pixels::toArgb(to, count, to);
}

SDL_Texture* SdlRenderer::makeTexture(const uint32_t* pixels, int w, int h, SDL_ScaleMode mode) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access(), w, h);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, mode);
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    return t;
}

void SdlRenderer::counted(Copies& c, CopyKind kind) {
    // One bit a kind: turning has the value 1 and so bit 2, and a picture with both its own and a
    // turned copy holds 1 | 2 = 3.
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
    if (c.made & bit) ++copies_.again;
    c.made |= bit;
    switch (kind) {
        case CopyKind::pictures: ++copies_.pictures; break;
        case CopyKind::turning: ++copies_.turning; break;
        case CopyKind::particles: ++copies_.particles; break;
    }
}

SdlRenderer::Copies* SdlRenderer::copiesOf(Texture& texture) {
    Copies* c = copiesIn(texture);
    // A copy made for another SDL renderer is not reused. A failed one is remembered, so the
    // picture is neither retried nor logged again at each draw.
    if (c && c->owner == renderer_) return c->failed ? nullptr : c;
    auto made = std::make_shared<Copies>();
    made->owner = renderer_;
    counted(*made, CopyKind::pictures);
    if (texture.uniform) {
        // One pixel, stretched over every band.
        uint32_t pixel = 0;
        readArgb(texture, 0, 1, &pixel);
        made->bands.push_back(makeTexture(&pixel, 1, 1, SDL_ScaleModeLinear));
    } else {
        makeBands(texture, *made);
    }
    // One missing band fails the whole picture, and so does having no bands.
    made->failed = made->bands.empty();
    for (SDL_Texture* t : made->bands) made->failed = made->failed || !t;
    if (made->failed && log_) log_("cannot draw picture " + texture.file + ": " + SDL_GetError());
    TextureInternals::setRendererCopy(texture, made);
    // Drops expired entries only at multiples of 64, from 128 on, so the list is not scanned for
    // each new picture.
    if (made_.size() > 64 && made_.size() % 64 == 0) {
        std::erase_if(made_, [](const std::weak_ptr<Copies>& w) { return w.expired(); });
    }
    made_.push_back(made);
    return made->failed ? nullptr : made.get();
}

std::size_t SdlRenderer::prepare(Texture& texture) {
    // Does not load anything itself: a picture not yet loaded, or already copied for this
    // renderer, reports 0 bytes of work.
    if (!texture.isLoaded() || texture.empty()) return 0;
    if (Copies* c = copiesIn(texture); c && c->owner == renderer_) return 0;
    copiesOf(texture);
    return texture.pixels.size() * sizeof(uint32_t);  // the renderer keeps whole words
}

}  // namespace engine::sdl
