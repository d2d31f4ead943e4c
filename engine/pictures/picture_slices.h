#pragma once
// What the engine keeps of a decoded picture (its trim, its bands, its
// opaque parts, its pixels in their smallest form), made from the picture's
// RGBA rows in slices: a loader thread runs them all at once, a browser's
// frame as many as fit in its few milliseconds, and either way the result is
// the same, byte for byte.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/pictures/opaque_parts.h"
#include "engine/pictures/picture_load.h"

namespace engine {

class PictureSlices {
public:
    // Rows of `width` pixels, `pitch` bytes apart, bytes red, green, blue,
    // alpha; they must stay there until done.
    PictureSlices(const uint8_t* rgba, int width, int height, int pitch);
    // Like that, the rows given into its keeping (four bytes a pixel, no gaps).
    PictureSlices(std::unique_ptr<uint8_t[]> rgba, int width, int height);

    // Slices until `more()` says stop (asked between slices) or all is
    // done; true once done.
    bool run(const std::function<bool()>& more);
    bool done() const { return stage_ == Stage::done; }
    DecodedPicture take() { return std::move(out_); }

private:
    enum class Stage { rows, bands, copy, opaqueRows, opaqueParts, pixels, done };
    void slice();
    void scanRows();
    void findBands();
    void copyRows();
    void choosePixels();
    const uint8_t* row(int y) const { return rgba_ + static_cast<std::ptrdiff_t>(y) * pitch_; }

    std::unique_ptr<uint8_t[]> owned_;
    const uint8_t* rgba_;
    int width_, height_, pitch_;
    Stage stage_ = Stage::rows;
    int next_ = 0;  // the next row (or band) of the stage
    std::vector<int> rowMin_, rowMax_;
    std::vector<uint32_t> words_;
    std::size_t copied_ = 0;
    std::size_t band_ = 0;
    bool allAlpha_ = true;  // every word copied so far fully opaque
    bool allSame_ = true;   // and all the same
    OpaqueParts opaque_{PixelRect{}};
    std::unique_ptr<PixelPacking> packing_;
    DecodedPicture out_;
};

}  // namespace engine
