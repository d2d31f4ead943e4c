#pragma once
// Where a picture's pieces land on the output, for both kinds of SDL
// drawing: a mapping from picture pixels (y up) to output pixels split into
// scale, turn and mirror, and the rectangle each piece is handed to SDL as.

#include <SDL.h>

#include "engine/geometry.h"
#include "engine/pictures/texture.h"

namespace engine::sdl {

// A mapping split into scale, clockwise rotation and a mirror (no shear).
struct Placement {
    float sx = 1;
    float sy = 1;  // negative for a picture the right way up: y grows downwards
    double degrees = 0;
    bool turned = false;  // rotated or mirrored: not a plain rectangle

    SDL_RendererFlip flip() const { return sy > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE; }
};

Placement placementOf(const Affine& toPixels);

// A piece of a picture in its own pixels, y up.
struct PictureRect {
    float left, right, bottom, top;
};

PictureRect pictureRect(const Texture& texture, const PixelRect& r);

// Where an unturned piece lands; with `wholePixels` on whole pixels with
// shared edges, so bands meet without a seam and an unscaled picture takes
// the plain copy.
SDL_FRect plainRect(const Affine& toPixels, const PictureRect& r, bool wholePixels);

// Where a turned piece lands before it is turned about its own centre: each
// piece placed where the mapping puts its centre, so together the pieces
// are the picture turned as a whole.
SDL_FRect turnedRect(const Affine& toPixels, const PictureRect& r, const Placement& place);

// The axis-aligned box of `r` turned clockwise by `degrees` about `pivot`
// (relative to its top-left corner).
SDL_FRect rotatedBounds(const SDL_FRect& r, double degrees, SDL_FPoint pivot);

}  // namespace engine::sdl
