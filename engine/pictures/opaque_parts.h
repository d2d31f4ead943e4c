#pragma once
// Where a picture hides what is drawn below it: a few rectangles of its
// fully opaque pixels, found once when it is decoded. A frame need not draw
// what a later picture covers with these (engine/sdl_drawing/hidden_parts.h).

#include <cstdint>
#include <vector>

#include "engine/pictures/texture.h"

namespace engine {

// At most this many rectangles are kept of a picture, each at least this big:
// a smaller one hides too little to be worth a cut in what lies below.
constexpr int kMostOpaqueParts = 4;
constexpr long kSmallestOpaquePart = 2048;  // pixels

// The biggest rectangles, apart from each other, of pixels inside `within`
// whose alpha is 255, biggest first. `rgba` holds rows `pitch` bytes apart,
// four bytes a pixel with alpha the fourth (the picture's own coordinates:
// `within` is a part of it).
std::vector<PixelRect> opaquePartsOf(const uint8_t* rgba, int pitch, const PixelRect& within);

}  // namespace engine
