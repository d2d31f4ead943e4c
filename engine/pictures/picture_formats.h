#pragma once
// The picture formats the game reads: PNG and JPEG only, told apart by the
// file's first bytes (never by its name), with the size read from the header
// and checked before a single pixel is decoded. Every other decoder SDL_image
// carries stays out of reach of a file that only claims to be a picture.

#include <SDL.h>

#include <string>

namespace engine {

// The decoded picture (free it with SDL_FreeSurface), or nullptr with the
// reason in `error`.
SDL_Surface* loadPngOrJpeg(const std::string& path, std::string& error);

}  // namespace engine
