#include "engine/pictures/picture_slices.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// A slice: this many rows, or this many pixels. A full-screen layer's rows
// of this many take well under a millisecond even on a slow phone.
constexpr int kSliceRows = 8;
constexpr std::size_t kSlicePixels = 4 * 1024;

// Rows are gathered into bands of this many rows, then neighbours are joined
// while joining wastes few pixels: a band is a draw call of its own, worth
// it only for a real saving.
constexpr int kBandRows = 16;
constexpr long kSmallWaste = 1024;  // pixels

long area(const PixelRect& r) { return static_cast<long>(r.width) * r.height; }

PixelRect joined(const PixelRect& a, const PixelRect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

std::vector<PixelRect> bandsOf(const std::vector<int>& rowMin, const std::vector<int>& rowMax) {
    const int rows = static_cast<int>(rowMin.size());
    std::vector<PixelRect> chunks;
    for (int top = 0; top < rows; top += kBandRows) {
        int minX = 0, maxX = -1, first = -1, last = -1;
        for (int y = top; y < std::min(rows, top + kBandRows); ++y) {
            if (rowMin[y] > rowMax[y]) continue;
            minX = first < 0 ? rowMin[y] : std::min(minX, rowMin[y]);
            maxX = first < 0 ? rowMax[y] : std::max(maxX, rowMax[y]);
            if (first < 0) first = y;
            last = y;
        }
        if (first >= 0) chunks.push_back({minX, first, maxX - minX + 1, last - first + 1});
    }
    std::vector<PixelRect> bands;
    for (const PixelRect& c : chunks) {
        if (!bands.empty()) {
            PixelRect& current = bands.back();
            const PixelRect both = joined(current, c);
            if (area(both) - area(current) - area(c) <= kSmallWaste) {
                current = both;
                continue;
            }
        }
        bands.push_back(c);
    }
    return bands;
}

PictureSlices::PictureSlices(const uint8_t* rgba, int width, int height, int pitch)
    : rgba_(rgba), width_(width), height_(height), pitch_(pitch) {
    out_.ok = true;
    out_.width = width;
    out_.height = height;
    rowMin_.assign(static_cast<std::size_t>(height), width);
    rowMax_.assign(static_cast<std::size_t>(height), -1);
}

PictureSlices::PictureSlices(std::unique_ptr<uint8_t[]> rgba, int width, int height)
    : PictureSlices(nullptr, width, height, 4 * width) {
    owned_ = std::move(rgba);
    rgba_ = owned_.get();
}

bool PictureSlices::run(const std::function<bool()>& more) {
    while (stage_ != Stage::done) {
        slice();
        if (stage_ != Stage::done && more && !more()) return false;
    }
    return true;
}

void PictureSlices::slice() {
    switch (stage_) {
        case Stage::rows: scanRows(); return;
        case Stage::bands: findBands(); return;
        case Stage::copy: copyRows(); return;
        case Stage::opaqueRows:
            opaque_.scanRows(rgba_, pitch_, next_, next_ + kSliceRows);
            next_ += kSliceRows;
            if (next_ >= out_.trim.height) stage_ = Stage::opaqueParts;
            return;
        case Stage::opaqueParts:
            if (opaque_.search()) return;
            out_.opaqueParts = opaque_.take();
            choosePixels();
            return;
        case Stage::pixels:
            if (!packing_->advance(kSlicePixels)) return;
            out_.pixels = packing_->take();
            packing_.reset();
            stage_ = Stage::done;
            return;
        case Stage::done: return;
    }
}

// Each row's first and last visible (not fully clear) columns.
void PictureSlices::scanRows() {
    for (const int end = std::min(height_, next_ + kSliceRows); next_ < end; ++next_) {
        const uint8_t* r = row(next_);
        int first = width_, last = -1;
        for (int x = 0; x < width_; ++x) {
            if (r[4 * x + 3] == 0) continue;
            first = std::min(first, x);
            last = x;
        }
        rowMin_[next_] = first;
        rowMax_[next_] = last;
    }
    if (next_ >= height_) stage_ = Stage::bands;
}

void PictureSlices::findBands() {
    out_.bands = bandsOf(rowMin_, rowMax_);
    rowMin_ = {};
    rowMax_ = {};
    std::size_t count = 0;
    for (const PixelRect& b : out_.bands) {
        out_.trim = count ? joined(out_.trim, b) : b;
        count += static_cast<std::size_t>(area(b));
    }
    // Grown as the rows are copied: filling it all at once took a slow
    // phone's frame several milliseconds.
    words_.reserve(count);
    next_ = out_.bands.empty() ? 0 : out_.bands[0].y;
    stage_ = Stage::copy;
}

// The bands' rows as RGBA8888 words (red in the high byte), one after
// another.
void PictureSlices::copyRows() {
    for (int rows = 0; rows < kSliceRows && band_ < out_.bands.size(); ++rows) {
        const PixelRect& b = out_.bands[band_];
        const uint8_t* p = row(next_) + 4 * b.x;
        words_.resize(copied_ + static_cast<std::size_t>(b.width));
        uint32_t* to = words_.data() + copied_;
        for (int x = 0; x < b.width; ++x, p += 4) {
            const uint32_t w =
                uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
            allAlpha_ = allAlpha_ && (w & 0xFF) == 0xFF;
            allSame_ = allSame_ && (copied_ + x == 0 || w == words_[0]);
            to[x] = w;
        }
        copied_ += static_cast<std::size_t>(b.width);
        if (++next_ >= b.y + b.height && ++band_ < out_.bands.size()) next_ = out_.bands[band_].y;
    }
    if (band_ < out_.bands.size()) return;
    const std::size_t count = words_.size();
    // Opaque when the bands fill the trim rectangle with full-alpha pixels:
    // drawing the rectangle unblended then shows exactly the picture.
    out_.opaque = count > 0 && count == static_cast<std::size_t>(area(out_.trim)) && allAlpha_;
    out_.uniform = count > 1 && allSame_;
    opaque_ = OpaqueParts(out_.trim);
    next_ = 0;
    stage_ = out_.trim.height > 0 ? Stage::opaqueRows : Stage::opaqueParts;
}

void PictureSlices::choosePixels() {
    if (out_.bands.size() == 1) out_.bands.clear();  // one band is the trim rectangle itself
    stage_ = Stage::done;
    if (out_.uniform) {
        words_.resize(1);
        out_.pixels = PixelStore(std::move(words_));
        return;
    }
    // In the fewest bytes: runs of one colour, for most of them.
    packing_ = std::make_unique<PixelPacking>(std::move(words_));
    stage_ = Stage::pixels;
}

}  // namespace engine
