#pragma once
// The pixels a picture keeps, band after band. A picture whose kept pixels
// are all fully opaque (a background, a photograph) keeps only their three
// colour bytes: a quarter less memory, and its alpha is known anyway. Any
// other keeps whole RGBA8888 words (red in the high byte). Either way it
// reads back as RGBA8888 words, which is all its users see.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class PixelStore {
public:
    PixelStore() = default;
    explicit PixelStore(std::vector<uint32_t> rgba) : words_(std::move(rgba)) {}
    // `rgba`, every one of them fully opaque, kept without its alpha.
    static PixelStore opaque(const std::vector<uint32_t>& rgba);

    std::size_t size() const { return packed_ ? rgb_.size() / 3 : words_.size(); }
    bool empty() const { return size() == 0; }
    std::size_t bytes() const { return packed_ ? rgb_.size() : words_.size() * sizeof(uint32_t); }
    bool packed() const { return packed_; }

    uint32_t operator[](std::size_t i) const;
    // Pixels `first` to `first + count` as RGBA8888 words, into `out`.
    void read(std::size_t first, std::size_t count, uint32_t* out) const;
    std::vector<uint32_t> rgba() const;

private:
    std::vector<uint32_t> words_;
    std::vector<uint8_t> rgb_;
    bool packed_ = false;
};

}  // namespace engine
