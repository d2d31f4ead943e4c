// Making and keeping the renderer's copies of a picture: its bands
// uploaded (tinted, when the software renderer needs that), a one-piece copy
// for turning, and the bookkeeping that lets them go with the renderer.

#include "engine/sdl_drawing/picture_copies.h"

#include <algorithm>

#include "engine/internal/pixel_math.h"

namespace engine::sdl {

// Null entries are expected: a texture that could not be created still holds its place in the
// list. The list ends up empty, so a second call does nothing, which ~Copies relies on after an
// earlier destroy().
void destroyAll(std::vector<SDL_Texture*>& textures) {
    for (SDL_Texture* t : textures) {
        if (t) SDL_DestroyTexture(t);
    }
    textures.clear();
}

// Null both for a picture without a copy and for one holding another kind of RendererCopy. The
// owner is not checked here, so callers compare it with their own renderer before using the
// textures.
SdlRenderer::Copies* copiesIn(const Texture& t) {
    return dynamic_cast<SdlRenderer::Copies*>(TextureInternals::rendererCopy(t));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, LogSink log)
    : renderer_(renderer), log_(std::move(log)) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    ownBlits_ = software_ && ownBlitsWanted();
}

// Software pictures our own loops draw are streaming textures, whose
// pixels the loops read where SDL keeps them (the same pictures otherwise).
SDL_TextureAccess SdlRenderer::uploadAccess() const {
    return ownBlits_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

// The surface our own loops may draw into, or null when drawing has to go through SDL. An
// offscreen surface takes precedence over the window's.
SDL_Surface* SdlRenderer::ownTarget() {
    if (!ownBlits_) return nullptr;
    if (offscreen_) return offscreen_;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

// Pictures may outlive the renderer, so made_ holds weak pointers and only copies still alive are
// emptied. destroy() also clears the owner, so a surviving picture no longer counts as prepared by
// this renderer.
SdlRenderer::~SdlRenderer() {
    for (auto& weak : made_) {
        if (auto alive = weak.lock()) alive->destroy();
    }
    if (shade_) SDL_DestroyTexture(shade_);
}

// Makes one texture per band (software) or one of the trim rectangle, each
// pixel tinted when a tint is given; `replace` writes into `out`'s textures.
void SdlRenderer::uploadBands(const Texture& texture, std::vector<SDL_Texture*>& out,
                              SDL_ScaleMode mode, Color3 color, uint8_t opacity, bool replace) {
    const auto bands = texture.drawnBands();
    const bool tinted = !isWhite(color) || opacity != 255;
    // The picture's pixels from `first` on, as the renderer takes them.
    auto convert = [&](std::size_t first, std::size_t count, uint32_t* to) {
        texture.pixels.read(first, count, to);
        // Works in place, turning 0xRRGGBBAA into 0xAARRGGBB. The tint has to follow, as it
        // expects its channels in ARGB order.
        pixels::toArgb(to, count, to);
        if (tinted) pixels::tint(to, count, color, opacity);
    };
    auto make = [&](int w, int h) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, uploadAccess(), w, h);
        if (t) SDL_SetTextureScaleMode(t, mode);
        return t;
    };
    if (texture.uniform) {
        // One pixel, stretched over every band.
        uint32_t pixel = 0;
        convert(0, 1, &pixel);
        // With `replace`, `out` must already hold the textures an earlier call made for the same
        // picture, in the same order. An entry may be null and is then skipped.
        if (!replace) out.push_back(make(1, 1));
        if (out[0]) SDL_UpdateTexture(out[0], nullptr, &pixel, 4);
        return;
    }
    if (!software_) {
        // One texture: blending transparent pixels costs a GPU nothing.
        const PixelRect& trim = texture.trim;
        // Cleared to transparent first, because the bands need not cover the whole trim rectangle.
        scratch_.assign(static_cast<std::size_t>(trim.width) * trim.height, 0);
        std::size_t from = 0;
        for (const PixelRect& b : bands) {
            // The stored pixels are packed band after band, so `from` runs on across rows and
            // bands while the target position is worked out anew. With a trim at (10, 20) 100
            // wide, a band at (12, 25) starts at 5 * 100 + 2 = 502.
            for (int y = 0; y < b.height; ++y, from += static_cast<std::size_t>(b.width)) {
                const std::size_t row = static_cast<std::size_t>(b.y - trim.y + y) * trim.width;
                convert(from, static_cast<std::size_t>(b.width),
                        scratch_.data() + row + (b.x - trim.x));
            }
        }
        if (!replace) out.push_back(make(trim.width, trim.height));
        if (out[0]) SDL_UpdateTexture(out[0], nullptr, scratch_.data(), trim.width * 4);
        return;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const PixelRect& b = bands[i];
        const std::size_t n = static_cast<std::size_t>(b.width) * b.height;
        // No clearing is needed here, since convert overwrites all n pixels.
        scratch_.resize(n);
        convert(from, n, scratch_.data());
        from += n;
        // A null from a failed creation is pushed too, which keeps out[i] paired with bands[i].
        if (!replace) out.push_back(make(b.width, b.height));
        if (out[i]) SDL_UpdateTexture(out[i], nullptr, scratch_.data(), b.width * 4);
    }
}

// Counts a copy under its kind, and also under `again` when this picture's bit for that kind is
// already set. The bits live in Copies, so a picture given a new Copies starts afresh.
void SdlRenderer::counted(Copies& c, CopyKind kind) {
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
    if (c.made & bit) ++copies_.again;
    c.made |= bit;
    switch (kind) {
        case CopyKind::pictures: ++copies_.pictures; break;
        case CopyKind::tinted: ++copies_.tinted; break;
        case CopyKind::turning: ++copies_.turning; break;
        case CopyKind::particles: ++copies_.particles; break;
    }
}

// Makes the one-piece copy on first use and returns the kept one afterwards. A failed creation is
// kept as a null entry, so it is not tried again and callers have to expect null.
SDL_Texture* SdlRenderer::turnedCopy(const Texture& texture, Copies& c) {
    if (!c.turned.empty()) return c.turned[0];
    counted(c, CopyKind::turning);
    const PixelRect& trim = texture.trim;
    // One clear pixel on each side lets linear smoothing fade the turned edges out: a 98 x 48 trim
    // becomes a 100 x 50 texture, and the + 1 offsets below shift the picture inside the border.
    const int w = trim.width + 2;
    scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(trim.height + 2), 0);
    std::size_t from = 0;
    for (const PixelRect& b : texture.drawnBands()) {
        for (int y = 0; y < b.height; ++y, from += static_cast<std::size_t>(b.width)) {
            uint32_t* to = scratch_.data() + static_cast<std::size_t>(b.y - trim.y + 1 + y) * w +
                           (b.x - trim.x + 1);
            texture.pixels.read(from, static_cast<std::size_t>(b.width), to);
            pixels::toArgb(to, static_cast<std::size_t>(b.width), to);
        }
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, uploadAccess(), w, trim.height + 2);
    if (t) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_UpdateTexture(t, nullptr, scratch_.data(), w * 4);
    }
    c.turned.push_back(t);
    return t;
}

// The picture's copies for this renderer, made when it has none or when they belong to another.
// Null means that an upload failed; the failure stays with the picture, so it is logged once and
// not retried at each draw.
SdlRenderer::Copies* SdlRenderer::copiesOf(Texture& texture) {
    Copies* c = copiesIn(texture);
    if (c && c->owner == renderer_) return c->failed ? nullptr : c;
    auto made = std::make_shared<Copies>();
    made->owner = renderer_;
    counted(*made, CopyKind::pictures);
    uploadBands(texture, made->bands, SDL_ScaleModeLinear, {}, 255, false);
    for (SDL_Texture* t : made->bands) made->failed = made->failed || !t;
    if (made->failed && log_) log_("cannot draw picture " + texture.file + ": " + SDL_GetError());
    TextureInternals::setRendererCopy(texture, made);
    // Entries of pictures that are gone are swept out only when the size is a multiple of 64 above
    // 64 (first at 128), so that most calls skip the walk through the list.
    if (made_.size() > 64 && made_.size() % 64 == 0) {
        std::erase_if(made_, [](const std::weak_ptr<Copies>& w) { return w.expired(); });
    }
    made_.push_back(made);
    return made->failed ? nullptr : made.get();
}

// Makes the copies ahead of the first draw. The result is the size in bytes of the picture's
// pixels, or 0 when it has nothing to upload or already carries this renderer's copies.
std::size_t SdlRenderer::prepare(Texture& texture) {
    if (!texture.isLoaded() || texture.empty()) return 0;
    if (Copies* c = copiesIn(texture); c && c->owner == renderer_) return 0;
    copiesOf(texture);
    return texture.pixels.size() * sizeof(uint32_t);  // the renderer keeps whole words
}

}  // namespace engine::sdl
