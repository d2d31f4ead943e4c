#pragma once
// The software renderer's translucent fills (the fade's darkening, a dimming
// layer), blended straight into the pixels it draws on.

#include <SDL.h>

#include "engine/geometry.h"

namespace engine::sdl {

// The surface a software renderer draws on (its window's, or its own for an
// offscreen one); null when its pixels cannot be reached (a GPU renderer).
SDL_Surface* drawnSurface(SDL_Renderer* renderer, SDL_Surface* offscreen);

// Blends `color` at `opacity` over `area` (inside the surface) where it
// lies, as a read back, blend and copy back would: the same bytes, a third
// of the copying. False when the surface is not 32-bit (nothing is done).
bool shadeInPlace(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Rect& area, Color3 color,
                  uint8_t opacity);

}  // namespace engine::sdl
