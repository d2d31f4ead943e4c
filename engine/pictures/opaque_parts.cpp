#include "engine/pictures/opaque_parts.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kCell = 4;  // pixels a side

long areaOf(const PixelRect& r) { return static_cast<long>(r.width) * r.height; }

// The biggest rectangle of free cells in a grid of `width` columns (row
// after row): each row's column heights of free cells ending there, and
// the widest span under each height, with a stack of rising heights.
PixelRect biggestFree(const std::vector<uint8_t>& free, int width, int height) {
    std::vector<int> up(static_cast<std::size_t>(width) + 1, 0);  // a zero closes each row
    std::vector<int> rising;
    PixelRect best;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = free.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) up[x] = row[x] ? up[x] + 1 : 0;
        rising.clear();
        for (int x = 0; x <= width; ++x) {
            while (!rising.empty() && up[rising.back()] >= up[x]) {
                const int h = up[rising.back()];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const PixelRect r{left, y - h + 1, x - left, h};
                if (areaOf(r) > areaOf(best)) best = r;
            }
            rising.push_back(x);
        }
    }
    return best;
}

}  // namespace

OpaqueParts::OpaqueParts(const PixelRect& within) : within_(within) {
    if (within.width <= 0 || within.height <= 0 || areaOf(within) < kSmallestOpaquePart) return;
    // Cells of kCell x kCell pixels, free when all of them are opaque: the
    // search then looks at a sixteenth of the pixels, and loses at most a
    // few pixels of each rectangle's edge.
    width_ = within.width / kCell;
    height_ = within.height / kCell;
    if (width_ > 0 && height_ > 0) free_.assign(static_cast<std::size_t>(width_) * height_, 1);
}

void OpaqueParts::scanRows(const uint8_t* rgba, int pitch, int fromRow, int toRow) {
    if (free_.empty()) return;
    for (int y = fromRow; y < std::min(toRow, within_.height); ++y) {
        const uint8_t* p =
            rgba + static_cast<std::ptrdiff_t>(within_.y + y) * pitch + 4 * within_.x;
        uint8_t* cells = y / kCell < height_
                             ? free_.data() + static_cast<std::size_t>(y / kCell) * width_
                             : nullptr;
        for (int x = 0; x < within_.width; ++x) {
            if (p[4 * x + 3] == 0xFF) continue;
            allOpaque_ = false;
            if (cells && x / kCell < width_) cells[x / kCell] = 0;
        }
    }
}

bool OpaqueParts::findNext() {
    if (free_.empty() || done_) return false;
    if (allOpaque_) {
        parts_ = {within_};
        done_ = true;
        return false;
    }
    if (parts_.size() >= static_cast<std::size_t>(kMostOpaqueParts)) {
        done_ = true;
        return false;
    }
    const PixelRect r = biggestFree(free_, width_, height_);
    if (areaOf(r) * kCell * kCell < kSmallestOpaquePart) {
        done_ = true;
        return false;
    }
    for (int y = r.y; y < r.y + r.height; ++y)
        std::fill_n(free_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + r.x, r.width, 0);
    parts_.push_back(
        {within_.x + r.x * kCell, within_.y + r.y * kCell, r.width * kCell, r.height * kCell});
    return true;
}

std::vector<PixelRect> opaquePartsOf(const uint8_t* rgba, int pitch, const PixelRect& within) {
    OpaqueParts parts(within);
    parts.scanRows(rgba, pitch, 0, within.height);
    while (parts.findNext()) {}
    return parts.take();
}

}  // namespace engine
