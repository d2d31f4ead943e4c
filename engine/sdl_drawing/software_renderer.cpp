// Drawing on SDL's software renderer, where every blended pixel costs: our
// own loops (own_copy.h) draw a picture straight into the pixels the
// renderer draws on, with its tint and opacity taken into the blend, so a
// picture is copied for the renderer once, whatever its tint does. A picture
// is kept as one texture per band, so its clear surroundings are never
// blended; a turned one as one piece with a clear border (turned bands
// would leave hairline seams); a one-colour one is drawn as fills; a
// translucent fill is blended in place. What the loops do not cover (a
// picture added on, an opaque one copied as it is, a quarter turn) SDL
// draws, told the tint.

#include <algorithm>
#include <cmath>

#include "engine/sdl_drawing/own_copy.h"
#include "engine/sdl_drawing/picture_copies.h"
#include "engine/sdl_drawing/pixel_math.h"
#include "engine/sdl_drawing/placement.h"

namespace engine::sdl {

namespace {

// How a picture's pieces are put down: blended by their alpha with the tint
// by our loops, or by SDL in `mode` with the tint as its modulation.
struct Look {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    blits::Tint tint;

    bool ours() const { return mode == SDL_BLENDMODE_BLEND; }
    void setOn(SDL_Texture* t) const {
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        SDL_SetTextureBlendMode(t, mode);
    }
};

Look lookOf(const Texture& texture, const DrawStyle& style) {
    const blits::Tint tint{style.color.r, style.color.g, style.color.b, style.opacity};
    if (style.additive) return {SDL_BLENDMODE_ADD, tint};
    // SDL copies an opaque picture fastest, with stores that skip the cache.
    if (texture.opaque && tint.none()) return {SDL_BLENDMODE_NONE, tint};
    return {SDL_BLENDMODE_BLEND, tint};
}

// Blends `color` at `opacity` over `area` (inside the surface) where it
// lies, as reading it back, blending and copying it back would.
bool shadeInPlace(SDL_Surface* surface, const SDL_Rect& area, Color3 color, uint8_t opacity) {
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    if (area.x < 0 || area.y < 0 || area.x + area.w > surface->w || area.y + area.h > surface->h)
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* rows = static_cast<uint8_t*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        pixels::blendOver(row + area.x, static_cast<std::size_t>(area.w), color, opacity);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

class SoftwareRenderer final : public SdlRenderer {
public:
    SoftwareRenderer(SDL_Renderer* renderer, LogSink log, SDL_Surface* surface)
        : SdlRenderer(renderer, std::move(log)), offscreen_(surface) {}
    bool isSoftware() const override { return true; }

protected:
    void drawPicture(Texture& texture, const Affine& m, const DrawStyle& style) override {
        const Placement place = placementOf(m);
        if (texture.uniform && !style.additive && !place.turned) {
            fillBands(texture, m, style);
            return;
        }
        Copies* c = copiesOf(texture);
        if (!c) return;
        const Look look = lookOf(texture, style);
        if (place.turned && !texture.uniform) {
            if (SDL_Texture* t = turnedCopy(texture, *c)) {
                // Its clear border is blended in, whatever the picture is.
                Look turned = look;
                if (turned.mode == SDL_BLENDMODE_NONE) turned.mode = SDL_BLENDMODE_BLEND;
                const PixelRect& trim = texture.trim;
                const PixelRect grown{trim.x - 1, trim.y - 1, trim.width + 2, trim.height + 2};
                drawPiece(t, pictureRect(texture, grown), m, place, turned);
                return;
            }
        }
        drawBands(texture, c->bands, m, place, look);
    }

    // Particles are drawn from nearest-scaled copies, by SDL: smoothing a
    // few pixels costs the software renderer a scratch picture per particle.
    void drawParticle(Texture& texture, const Affine& m, const DrawStyle& style) override {
        Copies* c = copiesOf(texture);
        if (!c) return;
        if (c->points.empty()) {
            counted(*c, CopyKind::particles);
            if (texture.uniform)
                c->points.push_back(onePixel(texture, SDL_ScaleModeNearest));
            else
                uploadBands(texture, c->points, SDL_ScaleModeNearest);
        }
        const Look look{style.additive                           ? SDL_BLENDMODE_ADD
                        : texture.opaque && style.opacity == 255 ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND,
                        {style.color.r, style.color.g, style.color.b, style.opacity}};
        const Placement place = placementOf(m);
        const auto bands = texture.drawnBands();
        for (std::size_t i = 0; i < bands.size(); ++i) {
            SDL_Texture* t = c->points[texture.uniform ? 0 : i];
            look.setOn(t);
            SDL_FRect dst;
            if (placed(pictureRect(texture, bands[i]), m, place, dst))
                sdlCopy(t, dst, place.degrees, place.flip(), place.turned);
        }
    }

    // A translucent fill: blended straight into the pixels drawn so far (a
    // read back, blend and copy back would give the same bytes, at three
    // times the copying); SDL's own blended fill where they cannot be reached.
    void shade(const SDL_FRect& area, Color3 color, uint8_t opacity) override {
        const SDL_Rect& clip = this->clip();
        const int x0 = std::max(clip.x, static_cast<int>(std::lround(area.x)));
        const int y0 = std::max(clip.y, static_cast<int>(std::lround(area.y)));
        const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::lround(area.x + area.w)));
        const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::lround(area.y + area.h)));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_RenderFlush(renderer_);  // what was drawn so far is in the pixels
        if (shadeInPlace(surface(), {x0, y0, x1 - x0, y1 - y0}, color, opacity)) return;
        SdlRenderer::shade(area, color, opacity);
    }

    void makeBands(const Texture& texture, Copies& c) override {
        uploadBands(texture, c.bands, SDL_ScaleModeLinear);
    }

    // Our loops read the pictures where SDL keeps them.
    SDL_TextureAccess access() const override { return SDL_TEXTUREACCESS_STREAMING; }

private:
    void uploadBands(const Texture& texture, std::vector<SDL_Texture*>& out, SDL_ScaleMode mode) {
        std::size_t from = 0;
        for (const PixelRect& b : texture.drawnBands()) {
            const std::size_t n = static_cast<std::size_t>(b.width) * b.height;
            scratch_.resize(n);
            readArgb(texture, from, n, scratch_.data());
            from += n;
            out.push_back(makeTexture(scratch_.data(), b.width, b.height, mode));
        }
    }

    SDL_Texture* onePixel(const Texture& texture, SDL_ScaleMode mode) {
        uint32_t pixel = 0;
        readArgb(texture, 0, 1, &pixel);
        return makeTexture(&pixel, 1, 1, mode);
    }

    // The trim rectangle in one texture with a transparent pixel all round.
    SDL_Texture* turnedCopy(const Texture& texture, Copies& c) {
        if (!c.turned.empty()) return c.turned[0];
        counted(c, CopyKind::turning);
        const PixelRect& trim = texture.trim;
        const int w = trim.width + 2;
        scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(trim.height + 2), 0);
        std::size_t from = 0;
        for (const PixelRect& b : texture.drawnBands()) {
            for (int y = 0; y < b.height; ++y, from += static_cast<std::size_t>(b.width)) {
                uint32_t* to = scratch_.data() +
                               static_cast<std::size_t>(b.y - trim.y + 1 + y) * w +
                               (b.x - trim.x + 1);
                readArgb(texture, from, static_cast<std::size_t>(b.width), to);
            }
        }
        c.turned.push_back(makeTexture(scratch_.data(), w, trim.height + 2, SDL_ScaleModeLinear));
        return c.turned[0];
    }

    // A one-colour picture, unturned: its bands as fills, which take no
    // scaling at all.
    void fillBands(const Texture& texture, const Affine& m, const DrawStyle& style) {
        const uint32_t p = texture.pixels[0];
        const Color3 color{static_cast<uint8_t>((p >> 24) * style.color.r / 255),
                           static_cast<uint8_t>(((p >> 16) & 0xFF) * style.color.g / 255),
                           static_cast<uint8_t>(((p >> 8) & 0xFF) * style.color.b / 255)};
        const auto alpha = static_cast<uint8_t>((p & 0xFF) * style.opacity / 255);
        if (alpha == 0) return;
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
    }

    void drawBands(const Texture& texture, const std::vector<SDL_Texture*>& copies, const Affine& m,
                   const Placement& place, const Look& look) {
        const auto bands = texture.drawnBands();
        for (std::size_t i = 0; i < bands.size(); ++i)
            drawPiece(copies[texture.uniform ? 0 : i], pictureRect(texture, bands[i]), m, place,
                      look);
    }

    // Where a piece lands (unturned: on whole pixels, so bands meet without
    // a seam and an unscaled picture takes the plain copy); false when it
    // draws nothing in the clip.
    bool placed(const PictureRect& r, const Affine& m, const Placement& place, SDL_FRect& dst) {
        if (!place.turned) {
            dst = plainRect(m, r, true);
            return count(dst);
        }
        dst = turnedRect(m, r, place);
        return count(rotatedBounds(dst, place.degrees, {dst.w / 2, dst.h / 2}));
    }

    void drawPiece(SDL_Texture* t, const PictureRect& r, const Affine& m, const Placement& place,
                   const Look& look) {
        SDL_FRect dst;
        if (!placed(r, m, place, dst)) return;  // wholly outside: a tool waiting off the screen
        if (look.ours()) {
            SDL_Surface* s = surface();
            const bool drawn = s && (place.turned ? own_.copyEx(renderer_, s, t, dst, place.degrees,
                                                                {dst.w / 2.0f, dst.h / 2.0f},
                                                                place.flip(), look.tint)
                                                  : own_.copy(renderer_, s, t, dst, look.tint));
            if (drawn) return;
        }
        look.setOn(t);
        sdlCopy(t, dst, place.degrees, place.flip(), place.turned);
    }

    // The surface the renderer draws on: the offscreen one it was made
    // for, or its window's.
    SDL_Surface* surface() {
        if (offscreen_) return offscreen_;
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        return window ? SDL_GetWindowSurface(window) : nullptr;
    }

    SDL_Surface* offscreen_;
    OwnCopies own_;
};

}  // namespace

std::unique_ptr<SdlRenderer> softwareRenderer(SDL_Renderer* renderer, LogSink log,
                                              SDL_Surface* surface) {
    return std::make_unique<SoftwareRenderer>(renderer, std::move(log), surface);
}

}  // namespace engine::sdl
