#pragma once
// The SDL textures a renderer makes from one picture, kept with the picture
// (so a picture drawn again costs nothing) and destroyed with the renderer
// that made them at the latest; and the two kinds of drawing that make
// them. Shared by the files of the SDL drawing.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/texture_internals.h"
#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

inline bool isWhite(Color3 c) { return c.r == 255 && c.g == 255 && c.b == 255; }

void destroyAll(std::vector<SDL_Texture*>& textures);

struct SdlRenderer::Copies final : RendererCopy {
    SDL_Renderer* owner = nullptr;
    bool failed = false;
    uint8_t made = 0;  // the kinds of copy made so far, a bit each
    // Software: one texture per band; otherwise one, the trim rectangle.
    std::vector<SDL_Texture*> bands;
    // Software: nearest-scaled copies for particles (smoothing a few pixels
    // costs the software renderer a scratch picture per particle).
    std::vector<SDL_Texture*> points;
    // Software: the whole picture in one piece with a clear border, for turning.
    std::vector<SDL_Texture*> turned;

    void destroy() {
        destroyAll(bands);
        destroyAll(turned);
        destroyAll(points);
        owner = nullptr;
    }
    ~Copies() override { destroy(); }
};

// The copies a picture carries, if an SdlRenderer made them.
SdlRenderer::Copies* copiesIn(const Texture& texture);

// The two kinds of drawing SdlRenderer::create picks between.
std::unique_ptr<SdlRenderer> gpuRenderer(SDL_Renderer* renderer, LogSink log);
std::unique_ptr<SdlRenderer> softwareRenderer(SDL_Renderer* renderer, LogSink log,
                                              SDL_Surface* surface);

}  // namespace engine::sdl
