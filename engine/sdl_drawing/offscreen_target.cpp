/*
 * Draws into a 32-bit surface in memory through SDL's software renderer and reads the result back,
 * as one pixel or a PNG; both reads first flush SDL's queued drawing, so neither needs a present
 * before it.
 */
#include "engine/sdl_drawing/offscreen_target.h"

#include "engine/sdl_drawing/png_file.h"

namespace engine::sdl {

namespace {

class SoftwareTarget final : public OffscreenTarget {
public:
    SoftwareTarget(SDL_Surface* surface, SDL_Renderer* sdl, LogSink log)
        : surface_(surface),
          sdl_(sdl),
          renderer_(SdlRenderer::create(sdl, std::move(log), surface)) {}
    ~SoftwareTarget() override {
        renderer_.reset();  // its textures go before the SDL renderer
        // The SDL renderer draws into the surface without owning it, so the surface is freed last.
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    SdlRenderer& renderer() override { return *renderer_; }
    void present() override { SDL_RenderPresent(sdl_); }
    bool savePng(const std::string& path, std::string& error) override {
        SDL_RenderFlush(sdl_);
        return writePng(surface_, path, error);
    }
    uint32_t pixel(int x, int y) const override {
        SDL_RenderFlush(sdl_);
        // Outside the picture the answer is 0, the same as a clear black pixel.
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
        // Alpha moves from the top byte to the bottom: 0xFF102030 becomes 0x102030FF.
        return argb << 8 | argb >> 24;
    }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, LogSink log) {
    // At 4 bytes a pixel, the largest size accepted takes 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        // No target owns the surface yet, so it is freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SoftwareTarget>(surface, sdl, std::move(log));
}

}  // namespace engine::sdl
