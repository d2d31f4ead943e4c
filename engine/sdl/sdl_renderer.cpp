/*
 * Draws the game's pictures, points and rectangles through an SDL renderer, turning design units
 * (y up) into output pixels (y down). A frame starts with beginFrame, which sets the letter-boxed
 * viewport and the clip that the draw calls and the pixel count rely on. To draw a picture,
 * textureFor finds or uploads its SDL texture, applyStyle sets colour and blending, and the copy
 * follows. The picture holds the texture through a shared handle while the renderer keeps weak
 * references, so its destructor can destroy textures that pictures still hold. The offscreen
 * target runs the same drawing on a memory surface.
 */
#include "engine/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"

namespace engine::sdl {

// Viewport ------------------------------------------------------------------------

Viewport Viewport::showAll(int outputWidth, int outputHeight, Vec2 designSize) {
    Viewport v;
    v.designSize = designSize;
    // Without a positive output and design size there is nothing to scale by: only designSize is
    // set and the other members keep their defaults.
    if (outputWidth <= 0 || outputHeight <= 0 || designSize.x <= 0 || designSize.y <= 0) return v;
    // The tighter side sets the scale and the other side gets two equal bars. A 960x640 design on
    // a 1920x1080 output gives min(2, 1.6875) = 1.6875, a picture 1620 pixels wide and an offsetX
    // of 150.
    v.scale = std::min(outputWidth / designSize.x, outputHeight / designSize.y);
    v.offsetX = (outputWidth - designSize.x * v.scale) / 2;
    v.offsetY = (outputHeight - designSize.y * v.scale) / 2;
    return v;
}

// The inverse of toPixels: the bar is taken off before dividing by the scale, and y is turned over
// because pixels count down from the top.
Vec2 Viewport::toDesign(float pixelX, float pixelY) const {
    return {(pixelX - offsetX) / scale, designSize.y - (pixelY - offsetY) / scale};
}

Vec2 Viewport::toPixels(Vec2 design) const {
    return {offsetX + design.x * scale, offsetY + (designSize.y - design.y) * scale};
}

// Renderer --------------------------------------------------------------------------

namespace {

constexpr uint32_t kHandleMagic = 0x53444c54;  // marks handles this file made

// An uploaded texture, destroyed with the last shared pointer to it. An SDL texture works only
// with the renderer that made it, so the owner is kept beside it.
struct Handle {
    uint32_t magic = kHandleMagic;
    SDL_Renderer* owner = nullptr;
    SDL_Texture* texture = nullptr;
    bool failed = false;
    ~Handle() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

// The picture stores its handle untyped, so the magic number is checked before the other fields
// are used. Null means there is no handle or it is of another kind.
Handle* handleOf(const Texture& t) {
    auto* h = static_cast<Handle*>(t.backendHandle.get());
    return h && h->magic == kHandleMagic ? h : nullptr;
}

// SDL keeps these settings on the texture between draws, so each draw sets all of them again.
// Blending is switched off only for an opaque picture at full opacity, where it would change
// nothing.
void applyStyle(SDL_Texture* t, const Texture& texture, const DrawStyle& style) {
    SDL_SetTextureColorMod(t, style.color.r, style.color.g, style.color.b);
    SDL_SetTextureAlphaMod(t, style.opacity);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (style.additive)
        mode = SDL_BLENDMODE_ADD;
    else if (texture.opaque && style.opacity == 255)
        mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(t, mode);
}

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
        // The first corner seeds the limits; starting from 0 would always pull the pivot into the
        // box.
        minX = i ? std::min(minX, rx) : rx;
        maxX = i ? std::max(maxX, rx) : rx;
        minY = i ? std::min(minY, ry) : ry;
        maxY = i ? std::max(maxY, ry) : ry;
    }
    // Back from pivot-relative to output coordinates. A 100x20 box at (0, 0) turned by 90 degrees
    // about (50, 10) spans -10..10 by -50..50 around the pivot, giving x 40, y -40, width 20 and
    // height 100.
    return {r.x + pivot.x + minX, r.y + pivot.y + minY, maxX - minX, maxY - minY};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the SDL renderer still exists. Pictures may outlive this object, so their handles
// are emptied here: the null texture keeps ~Handle from destroying it twice, and the null owner
// makes another renderer upload its own copy.
SdlRenderer::~SdlRenderer() {
    for (auto& weak : made_) {
        auto alive = weak.lock();
        if (!alive) continue;
        auto* h = static_cast<Handle*>(alive.get());
        if (h->texture) SDL_DestroyTexture(h->texture);
        h->texture = nullptr;
        h->owner = nullptr;
    }
}

void SdlRenderer::beginFrame(int outputWidth, int outputHeight, Vec2 designSize) {
    viewport_ = Viewport::showAll(outputWidth, outputHeight, designSize);
    // SDL counts clip rectangles from the viewport's corner, so the viewport is first put back to
    // the whole output.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Nothing is drawn in the letter-box bars: tools waiting off-screen stay hidden.
    const Vec2 topLeft = viewport_.toPixels({0, designSize.y});
    const Vec2 bottomRight = viewport_.toPixels({designSize.x, 0});
    SDL_Rect clip{static_cast<int>(std::lround(topLeft.x)),
                  static_cast<int>(std::lround(topLeft.y)), 0, 0};
    // The size comes from the two rounded corners, not from a rounded width, so both edges land on
    // their nearest pixel.
    clip.w = static_cast<int>(std::lround(bottomRight.x)) - clip.x;
    clip.h = static_cast<int>(std::lround(bottomRight.y)) - clip.y;
    SDL_RenderSetClipRect(renderer_, &clip);
    clip_ = clip;
}

// Adds one call even when nothing is visible, but only the pixels inside the clip. A turned
// picture is counted by its bounding box, and overlapping draws are counted again.
void SdlRenderer::count(const SDL_FRect& drawn) {
    const float left = std::max(drawn.x, static_cast<float>(clip_.x));
    const float top = std::max(drawn.y, static_cast<float>(clip_.y));
    const float right = std::min(drawn.x + drawn.w, static_cast<float>(clip_.x + clip_.w));
    const float bottom = std::min(drawn.y + drawn.h, static_cast<float>(clip_.y + clip_.h));
    ++counts_.calls;
    if (right > left && bottom > top)
        counts_.pixels += static_cast<std::uint64_t>(std::lround((right - left) * (bottom - top)));
}

SDL_Texture* SdlRenderer::textureFor(Texture& texture) {
    Handle* h = handleOf(texture);
    // A null texture is returned here too: a failed creation is remembered in the handle, so it is
    // neither tried nor logged again on each draw.
    if (h && h->owner == renderer_) return h->texture;
    auto made = std::make_shared<Handle>();
    made->owner = renderer_;
    made->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                      texture.trim.width, texture.trim.height);
    if (made->texture) {
        SDL_UpdateTexture(made->texture, nullptr, texture.pixels.data(), texture.trim.width * 4);
        SDL_SetTextureScaleMode(made->texture, SDL_ScaleModeLinear);
    } else if (isInstalled()) {
        get().log("cannot draw picture " + texture.file + ": " + SDL_GetError());
    }
    // A picture holds one handle, so this drops its hold on one made for another renderer.
    texture.backendHandle = made;
    // Clears out references to pictures that are gone whenever the list reaches a multiple of 64,
    // from 128 on, so that loading and dropping pictures does not grow it forever.
    if (made_.size() > 64 && made_.size() % 64 == 0) {
        std::erase_if(made_, [](const std::weak_ptr<void>& w) { return w.expired(); });
    }
    made_.push_back(made);
    return made->texture;
}

void SdlRenderer::drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) {
    if (texture.empty() || style.opacity == 0) return;
    // SDL would read past the end of a pixel array shorter than the trim. The cast keeps the
    // product from overflowing an int.
    if (texture.pixels.size() < static_cast<std::size_t>(texture.trim.width) * texture.trim.height)
        return;
    SDL_Texture* t = textureFor(texture);
    if (!t) return;
    applyStyle(t, texture, style);

    // Picture coordinates have y up from the bottom of the logical size; the
    // trim is counted from the top.
    const PixelRect& trim = texture.trim;
    // With a logical height of 100, a trim starting 10 from the top and 30 high has its centre at
    // y = 100 - 10 - 15 = 75.
    const Vec2 centreLocal{trim.x + trim.width / 2.0f,
                           texture.height - trim.y - trim.height / 2.0f};
    const Vec2 centre = viewport_.toPixels(toDesign.apply(centreLocal));
    // Split the transform into scale, clockwise rotation and a mirror (no shear).
    const float sx = std::hypot(toDesign.a, toDesign.b);
    const float det = toDesign.a * toDesign.d - toDesign.b * toDesign.c;
    // The determinant carries the sign, so a negative sy means a mirror. A left-right mirror (a =
    // -1, d = 1) comes out as a vertical flip plus a half turn, which is the same picture. The
    // fallback avoids dividing by a zero sx.
    const float sy = sx > 0 ? det / sx : std::hypot(toDesign.c, toDesign.d);
    // The design's y points up and SDL turns clockwise, hence the minus sign on b.
    const double degrees = std::atan2(-toDesign.b, toDesign.a) * 180.0 / std::numbers::pi;
    const float w = trim.width * sx * viewport_.scale;
    const float h = trim.height * std::fabs(sy) * viewport_.scale;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const SDL_RendererFlip flip = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    count(rotatedBounds(dst, degrees, {dst.w / 2, dst.h / 2}));
    if (std::fabs(degrees) < 1e-3 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, degrees, nullptr, flip);
    }
}

void SdlRenderer::drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                            const DrawStyle& style) {
    // Written as !(size > 0) so that a NaN size is turned away as well. The logical width and
    // height are divisors below.
    if (texture.empty() || style.opacity == 0 || !(size > 0) || texture.width <= 0 ||
        texture.height <= 0)
        return;
    SDL_Texture* t = textureFor(texture);
    if (!t) return;
    applyStyle(t, texture, style);
    // The whole untrimmed picture is stretched to a square of the given size. At width 64 and size
    // 32, kx is 0.5, so a trim.x of 8 moves the left edge by 4 design units.
    const float kx = size / texture.width;
    const float ky = size / texture.height;
    const PixelRect& trim = texture.trim;
    const Vec2 topLeft =
        viewport_.toPixels({centre.x - size / 2 + trim.x * kx, centre.y + size / 2 - trim.y * ky});
    const SDL_FRect dst{topLeft.x, topLeft.y, trim.width * kx * viewport_.scale,
                        trim.height * ky * viewport_.scale};
    const Vec2 c = viewport_.toPixels(centre);
    // The turn is about the centre of the untrimmed picture, which need not be the centre of dst,
    // so the pivot is given relative to dst's corner.
    const SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};
    count(rotatedBounds(dst, degrees, pivot));
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, degrees, &pivot, SDL_FLIP_NONE);
}

void SdlRenderer::fillRect(const Rect& designRect, Color3 color, uint8_t opacity) {
    if (opacity == 0 || designRect.width <= 0 || designRect.height <= 0) return;
    // A design rectangle's y is its bottom edge, so the top edge is y + height.
    const Vec2 topLeft = viewport_.toPixels({designRect.x, designRect.y + designRect.height});
    const SDL_FRect r{topLeft.x, topLeft.y, designRect.width * viewport_.scale,
                      designRect.height * viewport_.scale};
    count(r);
    SDL_SetRenderDrawBlendMode(renderer_,
                               opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, opacity);
    SDL_RenderFillRectF(renderer_, &r);
}

// Offscreen target ----------------------------------------------------------------------

namespace {

class SoftwareTarget final : public OffscreenTarget {
public:
    SoftwareTarget(SDL_Surface* surface, SDL_Renderer* sdl)
        : surface_(surface), sdl_(sdl), renderer_(std::make_unique<SdlRenderer>(sdl)) {}
    ~SoftwareTarget() override {
        // Members are destroyed only after this body has run, so the reset has to be explicit. The
        // surface goes last because the software renderer draws into it.
        renderer_.reset();  // its textures go before the SDL renderer
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    SdlRenderer& renderer() override { return *renderer_; }
    void present() override { SDL_RenderPresent(sdl_); }
    bool savePng(const std::string& path) override {
        // SDL may queue draw calls, so they are carried out before the surface is read.
        SDL_RenderFlush(sdl_);
        return IMG_SavePNG(surface_, path.c_str()) == 0;
    }
    uint32_t pixel(int x, int y) const override {
        SDL_RenderFlush(sdl_);
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
        // The pitch is in bytes and may be more than width * 4, so the row is found before the
        // pointer is read as pixels. Opaque red reads as 0xFF0000FF.
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!surface) return nullptr;
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // From here the target owns both the surface and the SDL renderer.
    return std::make_unique<SoftwareTarget>(surface, sdl);
}

}  // namespace engine::sdl
