#pragma once
// A picture written as a PNG file whole, or not at all: SDL_image does not
// look at what its writes return, so on a full disk it would leave an empty
// or cut-off file and call it saved.

#include <SDL.h>

#include <string>

namespace engine::sdl {

// Writes `surface` to `path` as SDL_image's PNG (the same bytes). On any
// failure a regular file it began is removed, `error` says why and the
// result is false.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine::sdl
