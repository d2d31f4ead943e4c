// Drawing on SDL's GPU renderers (OpenGL, WebGL in a browser): each picture
// is one texture of its trim rectangle, blending its clear pixels costs a
// GPU nothing, and a tint or an opacity is the texture's colour and alpha
// modulation, applied as it is drawn.

#include "engine/sdl_drawing/picture_copies.h"
#include "engine/sdl_drawing/placement.h"

namespace engine::sdl {

namespace {

// Draws a picture from the single texture that makeBands lays out over its trim rectangle, kept as
// bands[0]. SDL stores colour, alpha and blend mode on the texture itself, so drawPicture sets all
// three on every call; otherwise a call would inherit the look of the one before.
class GpuRenderer final : public SdlRenderer {
public:
    GpuRenderer(SDL_Renderer* renderer, LogSink log) : SdlRenderer(renderer, std::move(log)) {}
    // Makes playVisible play each wanted call whole and straight away, with no plan of hidden
    // parts.
    bool isSoftware() const override { return false; }

protected:
    void drawPicture(Texture& texture, const Affine& toPixels, const DrawStyle& style) override {
        Copies* c = copiesOf(texture);
        if (!c) return;
        SDL_Texture* t = c->bands[0];
        SDL_SetTextureColorMod(t, style.color.r, style.color.g, style.color.b);
        SDL_SetTextureAlphaMod(t, style.opacity);
        // Additive wins over the rest. An opaque picture simply overwrites at opacity 255, but at
        // 254 it has to blend.
        SDL_SetTextureBlendMode(t, style.additive                           ? SDL_BLENDMODE_ADD
                                   : texture.opaque && style.opacity == 255 ? SDL_BLENDMODE_NONE
                                                                            : SDL_BLENDMODE_BLEND);
        const Placement place = placementOf(toPixels);
        // A one-colour picture stretches its one pixel over every band.
        if (!texture.uniform) {
            drawPiece(t, pictureRect(texture, texture.trim), toPixels, place);
            return;
        }
        // Going band by band leaves the gaps between bands undrawn; one stretch over the whole
        // trim would fill them.
        for (const PixelRect& band : texture.drawnBands())
            drawPiece(t, pictureRect(texture, band), toPixels, place);
    }

    void drawParticle(Texture& texture, const Affine& toPixels, const DrawStyle& style) override {
        drawPicture(texture, toPixels, style);
    }

    void makeBands(const Texture& texture, Copies& c) override {
        const PixelRect& trim = texture.trim;
        // The buffer is reused between pictures, so it is zeroed each time: pixels of the trim
        // that no band covers stay fully clear.
        scratch_.assign(static_cast<std::size_t>(trim.width) * trim.height, 0);
        std::size_t from = 0;
        // The bands' pixels are read one after another, so `from` runs on across bands, while
        // `row` finds each line's place in the trim. With a trim at (10, 20) that is 100 wide, a
        // band at (15, 22) starts at 2 * 100 + 5 = 205.
        for (const PixelRect& b : texture.drawnBands()) {
            for (int y = 0; y < b.height; ++y, from += static_cast<std::size_t>(b.width)) {
                const std::size_t row = static_cast<std::size_t>(b.y - trim.y + y) * trim.width;
                readArgb(texture, from, static_cast<std::size_t>(b.width),
                         scratch_.data() + row + (b.x - trim.x));
            }
        }
        c.bands.push_back(
            makeTexture(scratch_.data(), trim.width, trim.height, SDL_ScaleModeLinear));
    }

    SDL_TextureAccess access() const override { return SDL_TEXTUREACCESS_STATIC; }

private:
    void drawPiece(SDL_Texture* t, const PictureRect& r, const Affine& m, const Placement& place) {
        if (!place.turned) {
            const SDL_FRect dst = plainRect(m, r, false);
            if (count(dst)) sdlCopy(t, dst, 0, SDL_FLIP_NONE, false);
            return;
        }
        const SDL_FRect dst = turnedRect(m, r, place);
        // The box given to count is that of the rectangle after turning about its centre, since
        // corners can swing outside dst; a piece that count turns down is not copied.
        if (count(rotatedBounds(dst, place.degrees, {dst.w / 2, dst.h / 2})))
            sdlCopy(t, dst, place.degrees, place.flip(), true);
    }
};

}  // namespace

std::unique_ptr<SdlRenderer> gpuRenderer(SDL_Renderer* renderer, LogSink log) {
    return std::make_unique<GpuRenderer>(renderer, std::move(log));
}

}  // namespace engine::sdl
