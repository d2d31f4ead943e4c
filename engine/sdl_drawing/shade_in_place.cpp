/*
 * Finds the surface a renderer draws on and blends a colour over part of it directly. Callers pass
 * the result of drawnSurface on to shadeInPlace, which accepts null and answers false.
 */
#include "engine/sdl_drawing/shade_in_place.h"

#include "engine/core/switches.h"
#include "engine/sdl_drawing/pixel_math.h"

namespace engine::sdl {

SDL_Surface* drawnSurface(SDL_Renderer* renderer, SDL_Surface* offscreen) {
    if (isSwitchedOff("shade-in-place")) return nullptr;
    if (offscreen) return offscreen;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool shadeInPlace(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Rect& area, Color3 color,
                  uint8_t opacity) {
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    // The area is refused, not trimmed: x 90 with width 20 on a surface 100 wide ends at 110 and
    // returns false before any pixel is touched.
    if (area.x < 0 || area.y < 0 || area.x + area.w > surface->w || area.y + area.h > surface->h)
        return false;
    // What was drawn so far must be in the pixels, and nothing drawn later.
    SDL_RenderFlush(renderer);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* rows = static_cast<uint8_t*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        // Stepped by `pitch` in bytes, since rows may be padded beyond their width.
        auto* row =
            reinterpret_cast<uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        pixels::blendOver(row + area.x, static_cast<std::size_t>(area.w), color, opacity);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine::sdl
