#pragma once
// The pixels a picture keeps, band after band, in the smallest of three
// lossless forms:
//  - runs: the game's pictures are drawn in flat colours, so long stretches
//    of one colour (and of clear pixels inside a band) are kept once with
//    their length; what varies pixel to pixel is kept as it is;
//  - colours: every pixel fully opaque (a background, a photograph), only
//    its three colour bytes, its alpha being known anyway;
//  - words: whole RGBA8888 words (red in the high byte).
// Either way it reads back as RGBA8888 words, which is all its users see.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class PixelStore {
public:
    enum class Form { words, colours, runs };

    PixelStore() = default;
    explicit PixelStore(std::vector<uint32_t> rgba)
        : words_(std::move(rgba)), count_(words_.size()) {}
    // `rgba`, every one of them fully opaque, kept without its alpha.
    static PixelStore opaque(const std::vector<uint32_t>& rgba);
    // `rgba` in runs.
    static PixelStore runs(const std::vector<uint32_t>& rgba);
    // `rgba` in whichever form keeps it in the fewest bytes.
    static PixelStore smallest(std::vector<uint32_t> rgba);

    std::size_t size() const { return count_; }
    bool empty() const { return size() == 0; }
    std::size_t bytes() const {
        return words_.size() * sizeof(uint32_t) + bytes_.size() + starts_.size() * sizeof(uint32_t);
    }
    Form form() const { return form_; }

    uint32_t operator[](std::size_t i) const;
    // Pixels `first` to `first + count` as RGBA8888 words, into `out`.
    void read(std::size_t first, std::size_t count, uint32_t* out) const;
    std::vector<uint32_t> rgba() const;

private:
    friend class PixelPacking;
    void readRuns(std::size_t first, std::size_t count, uint32_t* out) const;

    Form form_ = Form::words;
    std::vector<uint32_t> words_;  // words
    // colours: three bytes a pixel; runs: the runs, one after another.
    std::vector<uint8_t> bytes_;
    // runs: where the runs of every kRunStep pixels after the first begin in
    // `bytes_`, so a read starts near its first pixel.
    std::vector<uint32_t> starts_;
    bool alphaKept_ = true;  // runs: a colour is four bytes (else three, opaque)
    std::size_t count_ = 0;
};

// PixelStore::smallest, a slice at a time (a browser's frame has only a few
// milliseconds for it): the same bytes, whatever the slices.
class PixelPacking {
public:
    explicit PixelPacking(std::vector<uint32_t> rgba);
    // About `pixels` pixels' worth of the work; true once all is done.
    bool advance(std::size_t pixels);
    PixelStore take() { return std::move(store_); }

private:
    enum class Stage { alpha, runs, colours, done };
    std::vector<uint32_t> rgba_;
    std::vector<uint8_t> runs_;
    PixelStore store_;
    Stage stage_ = Stage::alpha;
    std::size_t next_ = 0;
    bool colours_ = true;  // every pixel fully opaque
};

}  // namespace engine
