/*
 * Converts between whole RGBA words and the three-byte opaque form. opaque() packs the colours and
 * drops alpha, while the index operator and rgba() both go through read(), so only read() has to
 * know the two layouts.
 */
#include "engine/pixel_store.h"

#include <algorithm>

namespace engine {

PixelStore PixelStore::opaque(const std::vector<uint32_t>& rgba) {
    PixelStore store;
    store.packed_ = true;
    store.rgb_.resize(rgba.size() * 3);
    uint8_t* to = store.rgb_.data();
    for (uint32_t p : rgba) {
        *to++ = static_cast<uint8_t>(p >> 24);
        *to++ = static_cast<uint8_t>(p >> 16);
        *to++ = static_cast<uint8_t>(p >> 8);
    }
    return store;
}

uint32_t PixelStore::operator[](std::size_t i) const {
    uint32_t pixel = 0;
    read(i, 1, &pixel);
    return pixel;
}

// No range is checked: the caller keeps `first + count` within size() and gives `out` room for
// `count` words.
void PixelStore::read(std::size_t first, std::size_t count, uint32_t* out) const {
    if (!packed_) {
        std::copy_n(words_.begin() + static_cast<std::ptrdiff_t>(first), count, out);
        return;
    }
    const uint8_t* p = rgb_.data() + 3 * first;
    for (std::size_t i = 0; i < count; ++i, p += 3)
        out[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | 0xFFu;
}

std::vector<uint32_t> PixelStore::rgba() const {
    std::vector<uint32_t> all(size());
    read(0, all.size(), all.data());
    return all;
}

}  // namespace engine
