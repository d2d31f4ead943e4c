#include "engine/pictures/pixel_store.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

// A run is a byte saying what follows, then colours. Below 128: that many
// plus one colours, one a pixel. From 128: one colour for (byte - 126)
// pixels in a row, two at the least (a pair costs less as a repeat).
constexpr std::size_t kMaxLiteral = 128;
constexpr std::size_t kMaxRepeat = 129;
constexpr uint8_t kRepeat = 128;
// No run crosses a multiple of this many pixels, so a read may start at the
// nearest one below its first pixel.
constexpr std::size_t kRunStep = 1024;

bool allOpaque(const std::vector<uint32_t>& rgba) {
    return std::all_of(rgba.begin(), rgba.end(), [](uint32_t p) { return (p & 0xFF) == 0xFF; });
}

void putColour(std::vector<uint8_t>& to, uint32_t p, bool alpha) {
    to.push_back(static_cast<uint8_t>(p >> 24));
    to.push_back(static_cast<uint8_t>(p >> 16));
    to.push_back(static_cast<uint8_t>(p >> 8));
    if (alpha) to.push_back(static_cast<uint8_t>(p));
}

uint32_t colourAt(const uint8_t* p, bool alpha) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
           (alpha ? uint32_t{p[3]} : 0xFFu);
}

// The same from runs, in one load: a colour of three bytes reads the byte
// after it too (the runs end with a spare one) and overwrites it.
uint32_t colourInRuns(const uint8_t* p, bool alpha) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return alpha ? v : v | 0xFFu;
}

// Pixels [from, to) of `rgba` as runs, onto `out`.
void putRuns(const uint32_t* rgba, std::size_t from, std::size_t to, bool alpha,
             std::vector<uint8_t>& out) {
    std::size_t i = from;
    while (i < to) {
        std::size_t same = 1;
        while (i + same < to && same < kMaxRepeat && rgba[i + same] == rgba[i]) ++same;
        if (same >= 2) {
            out.push_back(static_cast<uint8_t>(kRepeat + same - 2));
            putColour(out, rgba[i], alpha);
            i += same;
            continue;
        }
        // Different colours, up to where two alike begin a repeat.
        std::size_t end = i + 1;
        while (end < to && end - i < kMaxLiteral && !(end + 1 < to && rgba[end] == rgba[end + 1]))
            ++end;
        out.push_back(static_cast<uint8_t>(end - i - 1));
        for (std::size_t k = i; k < end; ++k) putColour(out, rgba[k], alpha);
        i = end;
    }
}

// Pixels [first, first + count) into `out`, from runs at `p` whose first
// pixel is `at`. The colour's width a template argument: this is the loop
// every renderer copy of a picture goes through.
template <bool alpha>
void runsFrom(const uint8_t* p, std::size_t at, std::size_t first, std::size_t count,
              uint32_t* out) {
    constexpr std::size_t width = alpha ? 4 : 3;
    const std::size_t end = first + count;
    while (at < end) {
        const uint8_t head = *p++;
        const std::size_t length = head >= kRepeat ? head - kRepeat + 2 : head + 1u;
        const std::size_t from = std::max(at, first), to = std::min(at + length, end);
        if (head >= kRepeat) {
            if (from < to) std::fill_n(out + (from - first), to - from, colourInRuns(p, alpha));
            p += width;
        } else {
            if (from < to) {
                const uint8_t* c = p + (from - at) * width;
                for (uint32_t *o = out + (from - first), *last = out + (to - first); o < last;
                     ++o, c += width)
                    *o = colourInRuns(c, alpha);
            }
            p += length * width;
        }
        at += length;
    }
}

}  // namespace

PixelStore PixelStore::opaque(const std::vector<uint32_t>& rgba) {
    PixelStore store;
    store.form_ = Form::colours;
    store.count_ = rgba.size();
    store.bytes_.reserve(rgba.size() * 3);
    for (uint32_t p : rgba) putColour(store.bytes_, p, false);
    return store;
}

PixelStore PixelStore::runs(const std::vector<uint32_t>& rgba) {
    PixelStore store;
    store.form_ = Form::runs;
    store.count_ = rgba.size();
    store.alphaKept_ = !allOpaque(rgba);
    std::vector<uint8_t> all;
    for (std::size_t from = 0; from < rgba.size(); from += kRunStep) {
        if (from > 0) store.starts_.push_back(static_cast<uint32_t>(all.size()));
        putRuns(rgba.data(), from, std::min(rgba.size(), from + kRunStep), store.alphaKept_, all);
    }
    if (!store.alphaKept_ && !all.empty()) all.push_back(0);  // what the last colour's load reads
    store.bytes_.assign(all.begin(), all.end());              // no spare capacity kept
    return store;
}

PixelStore PixelStore::smallest(std::vector<uint32_t> rgba) {
    PixelPacking packing(std::move(rgba));
    while (!packing.advance(SIZE_MAX)) {}
    return packing.take();
}

PixelPacking::PixelPacking(std::vector<uint32_t> rgba) : rgba_(std::move(rgba)) {}

// Whether every pixel is opaque, then the runs, kRunStep pixels at a time
// (as runs() makes them), then the form with the fewest bytes: the runs,
// the colours (made a slice at a time too) or the words as they are.
bool PixelPacking::advance(std::size_t pixels) {
    const std::size_t n = rgba_.size();
    const std::size_t step = std::max<std::size_t>(pixels, 1);
    const std::size_t end = next_ >= n || step >= n - next_ ? n : next_ + step;
    switch (stage_) {
        case Stage::alpha:
            colours_ = colours_ && std::all_of(rgba_.begin() + static_cast<std::ptrdiff_t>(next_),
                                               rgba_.begin() + static_cast<std::ptrdiff_t>(end),
                                               [](uint32_t p) { return (p & 0xFF) == 0xFF; });
            next_ = end;
            if (next_ < n) return false;
            store_.form_ = PixelStore::Form::runs;
            store_.count_ = n;
            store_.alphaKept_ = !colours_;
            stage_ = Stage::runs;
            next_ = 0;
            return false;
        case Stage::runs:
            for (; next_ < end; next_ += kRunStep) {
                if (next_ > 0) store_.starts_.push_back(static_cast<uint32_t>(runs_.size()));
                putRuns(rgba_.data(), next_, std::min(n, next_ + kRunStep), store_.alphaKept_,
                        runs_);
            }
            if (next_ < n) return false;
            if (!store_.alphaKept_ && !runs_.empty())
                runs_.push_back(0);  // what the last colour's load reads
            if (runs_.size() + store_.starts_.size() * sizeof(uint32_t) < n * (colours_ ? 3 : 4)) {
                store_.bytes_.assign(runs_.begin(), runs_.end());  // no spare capacity kept
                stage_ = Stage::done;
                return true;
            }
            runs_ = {};
            if (!colours_) {
                store_ = PixelStore(std::move(rgba_));
                stage_ = Stage::done;
                return true;
            }
            store_ = PixelStore();
            store_.form_ = PixelStore::Form::colours;
            store_.count_ = n;
            store_.bytes_.reserve(n * 3);
            stage_ = Stage::colours;
            next_ = 0;
            return false;
        case Stage::colours:
            for (; next_ < end; ++next_) putColour(store_.bytes_, rgba_[next_], false);
            if (next_ < n) return false;
            stage_ = Stage::done;
            return true;
        case Stage::done: return true;
    }
    return true;
}

uint32_t PixelStore::operator[](std::size_t i) const {
    uint32_t pixel = 0;
    read(i, 1, &pixel);
    return pixel;
}

void PixelStore::read(std::size_t first, std::size_t count, uint32_t* out) const {
    switch (form_) {
        case Form::words:
            std::copy_n(words_.begin() + static_cast<std::ptrdiff_t>(first), count, out);
            return;
        case Form::colours: {
            const uint8_t* p = bytes_.data() + 3 * first;
            for (std::size_t i = 0; i < count; ++i, p += 3) out[i] = colourAt(p, false);
            return;
        }
        case Form::runs: readRuns(first, count, out); return;
    }
}

void PixelStore::readRuns(std::size_t first, std::size_t count, uint32_t* out) const {
    const std::size_t step = first / kRunStep;
    const uint8_t* p = bytes_.data() + (step > 0 ? starts_[step - 1] : 0);
    if (alphaKept_)
        runsFrom<true>(p, step * kRunStep, first, count, out);
    else
        runsFrom<false>(p, step * kRunStep, first, count, out);
}

std::vector<uint32_t> PixelStore::rgba() const {
    std::vector<uint32_t> all(size());
    read(0, all.size(), all.data());
    return all;
}

}  // namespace engine
