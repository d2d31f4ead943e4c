#pragma once
// Which SDL renderer draws the window.

#include <SDL.h>

namespace engine::sdl {

// The first accelerated renderer SDL offers (waiting for the display's
// refresh), unless its OpenGL is a software rasteriser (llvmpipe, softpipe,
// swrast: a machine with no usable GPU, a virtual screen). Those keep a
// dozen threads busy for a picture SDL's own software renderer draws on
// one in a few milliseconds, so that one is used instead. A renderer asked
// for by name (SDL_RENDER_DRIVER) is left as asked. Null when none works.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

// Whether an OpenGL renderer string names a software rasteriser.
bool isSoftwareRasteriser(const char* glRenderer);

}  // namespace engine::sdl
