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

std::vector<PixelRect> opaquePartsOf(const uint8_t* rgba, int pitch, const PixelRect& within) {
    std::vector<PixelRect> parts;
    if (within.width <= 0 || within.height <= 0 || areaOf(within) < kSmallestOpaquePart)
        return parts;
    // Cells of kCell x kCell pixels, free when all of them are opaque: the
    // search then looks at a sixteenth of the pixels, and loses at most a
    // few pixels of each rectangle's edge.
    const int w = within.width / kCell, h = within.height / kCell;
    if (w <= 0 || h <= 0) return parts;
    std::vector<uint8_t> free(static_cast<std::size_t>(w) * h, 1);
    bool allOpaque = true;
    for (int y = 0; y < within.height; ++y) {
        const uint8_t* p = rgba + static_cast<std::ptrdiff_t>(within.y + y) * pitch + 4 * within.x;
        uint8_t* cells =
            y / kCell < h ? free.data() + static_cast<std::size_t>(y / kCell) * w : nullptr;
        for (int x = 0; x < within.width; ++x) {
            if (p[4 * x + 3] == 0xFF) continue;
            allOpaque = false;
            if (cells && x / kCell < w) cells[x / kCell] = 0;
        }
    }
    if (allOpaque) return {within};
    while (parts.size() < static_cast<std::size_t>(kMostOpaqueParts)) {
        const PixelRect r = biggestFree(free, w, h);
        if (areaOf(r) * kCell * kCell < kSmallestOpaquePart) break;
        for (int y = r.y; y < r.y + r.height; ++y)
            std::fill_n(free.begin() + static_cast<std::ptrdiff_t>(y) * w + r.x, r.width, 0);
        parts.push_back(
            {within.x + r.x * kCell, within.y + r.y * kCell, r.width * kCell, r.height * kCell});
    }
    return parts;
}

}  // namespace engine
