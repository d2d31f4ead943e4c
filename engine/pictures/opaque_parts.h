#pragma once
// Where a picture hides what is drawn below it: a few rectangles of its
// fully opaque pixels, found once when it is decoded. A frame need not draw
// what a later picture covers with these (engine/sdl_drawing/hidden_parts.h).

#include <cstdint>
#include <utility>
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

// The same a little at a time (a browser's frame has only a few
// milliseconds for it): the rows of `within` scanned in any number of
// calls, top to bottom, then the rectangles searched for a few rows of
// cells a call.
class OpaqueParts {
public:
    explicit OpaqueParts(const PixelRect& within);
    // Rows `fromRow` to `toRow` of `within` (0 is its top row).
    void scanRows(const uint8_t* rgba, int pitch, int fromRow, int toRow);
    // A step of the search for the rectangles; false once all are found.
    bool search();
    std::vector<PixelRect> take() { return std::move(parts_); }

private:
    PixelRect within_;
    int width_ = 0;  // in cells
    int height_ = 0;
    std::vector<uint8_t> free_;  // empty: nothing worth looking for
    bool allOpaque_ = true;
    bool done_ = false;
    std::vector<PixelRect> parts_;
    // The search under way for the biggest rectangle of free cells.
    bool searchRows();
    int row_ = 0;
    std::vector<int> up_;
    std::vector<int> rising_;
    PixelRect best_;
};

}  // namespace engine
