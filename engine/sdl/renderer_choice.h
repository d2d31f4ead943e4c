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

// In a browser the canvas that is the window keeps the first kind of
// context it is given (WebGL or 2D) for good, so there the same choice is
// made before the window exists: whether SDL's software renderer will draw
// it, because the page's WebGL is missing or a software rasteriser (asked
// of a canvas of its own). Always false elsewhere.
bool browserDrawsInSoftware();

// In a browser, a canvas that has never held a context, in the place of the
// window's (one a failed renderer may have left a context on); nothing
// elsewhere. Only while no window is open.
void freshBrowserCanvas();

// Whether an OpenGL renderer string names a software rasteriser.
bool isSoftwareRasteriser(const char* glRenderer);

}  // namespace engine::sdl
