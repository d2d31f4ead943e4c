#include "engine/pictures/opaque_parts.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kCell = 4;  // pixels a side

long areaOf(const PixelRect& r) { return static_cast<long>(r.width) * r.height; }

// Rows of cells one search step looks at.
constexpr int kSearchRows = 32;

}  // namespace

// The biggest rectangle of free cells in the grid (row after row): each
// row's column heights of free cells ending there, and the widest span
// under each height, with a stack of rising heights. A step looks at a few
// rows; true once all rows are looked at.
bool OpaqueParts::searchRows() {
    if (row_ == 0) {
        up_.assign(static_cast<std::size_t>(width_) + 1, 0);  // a zero closes each row
        best_ = {};
    }
    for (const int end = std::min(height_, row_ + kSearchRows); row_ < end; ++row_) {
        const int y = row_;
        const uint8_t* row = free_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < width_; ++x) up_[x] = row[x] ? up_[x] + 1 : 0;
        rising_.clear();
        for (int x = 0; x <= width_; ++x) {
            while (!rising_.empty() && up_[rising_.back()] >= up_[x]) {
                const int h = up_[rising_.back()];
                rising_.pop_back();
                const int left = rising_.empty() ? 0 : rising_.back() + 1;
                const PixelRect r{left, y - h + 1, x - left, h};
                if (areaOf(r) > areaOf(best_)) best_ = r;
            }
            rising_.push_back(x);
        }
    }
    return row_ >= height_;
}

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

bool OpaqueParts::search() {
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
    if (!searchRows()) return true;
    row_ = 0;
    const PixelRect r = best_;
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
    while (parts.search()) {}
    return parts.take();
}

}  // namespace engine
