#include "engine/sdl_drawing/own_blits.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace engine::sdl::blits {

namespace {

// One pixel blended as SDL's per-pixel alpha blend does on a PC: each
// colour s*a/256 + d*(255-a)/256, each part rounded down; the fourth byte
// 255*a/256 + d*(255-a)/256. Written without branches so the loop runs on
// several pixels at once.
inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    const uint32_t ia = 255 - a;
    const uint32_t rb =
        (((s & 0xFF00FFu) * a >> 8) & 0xFF00FFu) + (((d & 0xFF00FFu) * ia >> 8) & 0xFF00FFu);
    const uint32_t g = (((s >> 8) & 0xFFu) * a >> 8) + (((d >> 8) & 0xFFu) * ia >> 8);
    const uint32_t top = (a * 255 >> 8) + ((d >> 24) * ia >> 8);
    const uint32_t mixed = rb | g << 8 | top << 24;
    const uint32_t kept = a == 0 ? d : mixed;
    return a == 255 ? s : kept;
}

// Four pixels at once, in the compiler's vectors (SSE2 on a PC, plain
// words where there are none): each pixel's four bytes sit in 16-bit lanes,
// two words of them, so the products 255 * 255 fit.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));

constexpr Lanes8 kLowBytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// blendPixel for four pixels: in each 32-bit pixel the low 16-bit lane holds
// blue (low byte) and green, the high one red and alpha; split into low
// bytes (blue, red) and high bytes (green, alpha), each weighed by its own
// factor: colours by a, alpha by 255, and what was there by 255 - a. A clear
// pixel weighs what was there by 256 instead and an opaque one itself, which
// gives back those pixels exactly, as SDL's skip and copy do.
inline Pixels4 blend4(Pixels4 s, Pixels4 d) {
    const Pixels4 a = s >> 24;
    const Lanes8 clear = reinterpret_cast<Lanes8>(a == 0);  // all ones where clear
    const Lanes8 opaque = reinterpret_cast<Lanes8>(a == 255);
    const Lanes8 lowWeight = reinterpret_cast<Lanes8>(a | a << 16) - opaque;
    const Lanes8 highWeight = reinterpret_cast<Lanes8>(a | 255u << 16) - opaque;
    const Lanes8 keepWeight = reinterpret_cast<Lanes8>((255 - a) | (255 - a) << 16) - clear;
    const Lanes8 s16 = reinterpret_cast<Lanes8>(s), d16 = reinterpret_cast<Lanes8>(d);
    const Lanes8 low =
        (((s16 & kLowBytes) * lowWeight) >> 8) + (((d16 & kLowBytes) * keepWeight) >> 8);
    const Lanes8 high = (((s16 >> 8) * highWeight) >> 8) + (((d16 >> 8) * keepWeight) >> 8);
    return reinterpret_cast<Pixels4>(low | high << 8);
}

// A tint's factors in the lanes blend4 splits pixels into (built from
// whole pixels, so the lanes line up whatever the byte order).
struct TintLanes {
    Lanes8 low, high;  // blue and red; green and alpha
    uint32_t r, g, b, a;
};

TintLanes lanesOf(const Tint& t) {
    const uint32_t low = t.b | static_cast<uint32_t>(t.r) << 16;
    const uint32_t high = t.g | static_cast<uint32_t>(t.a) << 16;
    const Pixels4 lows = {low, low, low, low}, highs = {high, high, high, high};
    return {reinterpret_cast<Lanes8>(lows), reinterpret_cast<Lanes8>(highs), t.r, t.g, t.b, t.a};
}

// x / 255 rounded down, exactly, for every x up to 255 * 255.
template <class T>
inline T by255(T x) {
    return (x + 1 + (x >> 8)) >> 8;
}

inline Pixels4 tint4(Pixels4 s, const TintLanes& t) {
    const Lanes8 s16 = reinterpret_cast<Lanes8>(s);
    const Lanes8 low = by255((s16 & kLowBytes) * t.low);
    const Lanes8 high = by255((s16 >> 8) * t.high);
    return reinterpret_cast<Pixels4>(low | high << 8);
}

inline uint32_t tintPixel(uint32_t p, const TintLanes& t) {
    auto channel = [p](int shift, uint32_t factor) {
        return by255((p >> shift & 0xFFu) * factor) << shift;
    };
    return channel(0, t.b) | channel(8, t.g) | channel(16, t.r) | channel(24, t.a);
}

// Pictures are mostly clear or opaque in runs: four pixels are skipped or
// copied when all four are clear or all opaque (the test reads two words of
// two pixels each), and blended at once otherwise; the last few one by one.
// Tinted, a pixel is tinted once it is known not to be clear.
template <bool kTinted>
void blendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int w,
              const TintLanes& tint) {
    constexpr uint64_t kAlphas = 0xFF000000FF000000u;
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        uint64_t s01 = 0, s23 = 0;
        std::memcpy(&s01, src + x, 8);
        std::memcpy(&s23, src + x + 2, 8);
        if (((s01 | s23) & kAlphas) == 0) continue;
        Pixels4 s;
        std::memcpy(&s, src + x, sizeof s);
        if constexpr (kTinted) {
            s = tint4(s, tint);
            std::memcpy(&s01, &s, 8);
            std::memcpy(&s23, reinterpret_cast<const uint8_t*>(&s) + 8, 8);
        }
        if ((s01 & s23 & kAlphas) == kAlphas) {
            std::memcpy(dst + x, &s, 16);
            continue;
        }
        Pixels4 d;
        std::memcpy(&d, dst + x, sizeof d);
        d = blend4(s, d);
        std::memcpy(dst + x, &d, sizeof d);
    }
    for (; x < w; ++x) dst[x] = blendPixel(kTinted ? tintPixel(src[x], tint) : src[x], dst[x]);
}

const TintLanes kNoTint = lanesOf({});

// A row blended with the tint, or without one when it changes nothing.
inline void blendRow(const uint32_t* src, uint32_t* dst, int w, const TintLanes* tint) {
    if (tint)
        blendRow<true>(src, dst, w, *tint);
    else
        blendRow<false>(src, dst, w, kNoTint);
}

// Smoothing works in 128ths of a pixel between two neighbours; SDL first
// finds, along each side, the steps in 65536ths and which pixels take only
// the first or only the last source pixel (the "pads").
constexpr int kPrecision = 7;
constexpr int kOne = 1 << kPrecision;

struct Tap {
    int first = 0, second = 0, frac = 0;  // weights (128 - frac) and frac
};

std::vector<Tap> tapsFor(int srcN, int dstN) {
    const int step =
        static_cast<int>((static_cast<uint32_t>(srcN) << 16) / static_cast<uint32_t>(dstN));
    const int64_t half = static_cast<int64_t>(step) * 0x8000;
    const int start = static_cast<int>((half + 0x8000) >> 16) - 0x8000;
    std::vector<Tap> taps(static_cast<std::size_t>(dstN));
    int fp = start;
    for (int i = 0; i < dstN; ++i, fp += step) {
        Tap& t = taps[static_cast<std::size_t>(i)];
        const int index = static_cast<int>(static_cast<uint32_t>(fp) >> 16);
        if (fp < 0) {
            t = {0, 0, 0};
        } else if (index > srcN - 2) {
            t = {srcN - 1, srcN - 1, 0};
        } else {
            t = {index, index + 1,
                 static_cast<int>(static_cast<uint32_t>(fp >> (16 - kPrecision)) & (kOne - 1))};
        }
    }
    return taps;
}

// Smoothing mixes the rows first, keeps the sums at full precision (up to
// 128 * 255 each), then mixes the columns and rounds down once. Two channels
// ride in one 64-bit word, 32 bits apart, so one product weighs both and
// no sum reaches the other's bits: blue and red in one, green and alpha in
// the other.
constexpr uint64_t kSpread = 0x000000FF000000FFu;

inline uint64_t blueRed(uint32_t p) {
    return (p & 0xFFu) | static_cast<uint64_t>(p >> 16 & 0xFFu) << 32;
}
inline uint64_t greenAlpha(uint32_t p) {
    return (p >> 8 & 0xFFu) | static_cast<uint64_t>(p >> 24) << 32;
}

// Two channels spread 32 bits apart, 0..255 each, back in their bytes,
// `shift` up.
inline uint32_t joined(uint64_t spread, int shift) {
    return static_cast<uint32_t>(spread | spread >> 16) << shift & (0x00FF00FFu << shift);
}

// Two mixed channels, rounded down, back in their bytes.
inline uint32_t packed(uint64_t sums, int shift) {
    return joined(sums >> (2 * kPrecision) & kSpread, shift);
}

}  // namespace

void blend(const uint32_t* src, std::ptrdiff_t srcPitch, uint32_t* dst, std::ptrdiff_t dstPitch,
           int w, int h, const Tint& tint) {
    const TintLanes lanes = lanesOf(tint);
    const TintLanes* tinted = tint.none() ? nullptr : &lanes;
    for (int y = 0; y < h; ++y) blendRow(src + y * srcPitch, dst + y * dstPitch, w, tinted);
}

namespace {

// `window` of `src` smoothed to dstW x dstH, row by row: each row is
// written where `rowAt(y)` says, then handed to `done(y, row)`.
template <class RowAt, class Done>
void stretchRows(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch, int dstW,
                 int dstH, const Area& window, RowAt rowAt, Done done) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || window.w <= 0) return;
    const std::vector<Tap> rows = tapsFor(srcH, dstH);
    const std::vector<Tap> cols = tapsFor(srcW, dstW);
    const Tap* col = cols.data() + window.x;
    // The source columns the window reads, mixed down the rows once each.
    const int firstCol = col[0].first, lastCol = col[window.w - 1].second;
    std::vector<uint64_t> mixedBR(static_cast<std::size_t>(lastCol - firstCol + 1));
    std::vector<uint64_t> mixedGA(mixedBR.size());
    for (int y = 0; y < window.h; ++y) {
        const Tap& r = rows[static_cast<std::size_t>(window.y + y)];
        const uint32_t* row0 = src + r.first * srcPitch;
        const uint32_t* row1 = src + r.second * srcPitch;
        const uint64_t w0 = static_cast<uint64_t>(kOne - r.frac),
                       w1 = static_cast<uint64_t>(r.frac);
        for (int x = firstCol; x <= lastCol; ++x) {
            mixedBR[static_cast<std::size_t>(x - firstCol)] =
                w0 * blueRed(row0[x]) + w1 * blueRed(row1[x]);
            mixedGA[static_cast<std::size_t>(x - firstCol)] =
                w0 * greenAlpha(row0[x]) + w1 * greenAlpha(row1[x]);
        }
        const uint64_t* br = mixedBR.data() - firstCol;
        const uint64_t* ga = mixedGA.data() - firstCol;
        uint32_t* to = rowAt(y);
        for (int x = 0; x < window.w; ++x) {
            const Tap& c = col[x];
            const uint64_t c0 = static_cast<uint64_t>(kOne - c.frac),
                           c1 = static_cast<uint64_t>(c.frac);
            to[x] = packed(br[c.first] * c0 + br[c.second] * c1, 0) |
                    packed(ga[c.first] * c0 + ga[c.second] * c1, 8);
        }
        done(y, to);
    }
}

}  // namespace

void stretchLinear(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch, int dstW,
                   int dstH, const Area& window, uint32_t* out, std::ptrdiff_t outPitch) {
    stretchRows(
        src, srcW, srcH, srcPitch, dstW, dstH, window, [&](int y) { return out + y * outPitch; },
        [](int, const uint32_t*) {});
}

void stretchAndBlend(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch, int dstW,
                     int dstH, const Area& window, uint32_t* dst, std::ptrdiff_t dstPitch,
                     const Tint& tint) {
    const TintLanes lanes = lanesOf(tint);
    const TintLanes* tinted = tint.none() ? nullptr : &lanes;
    std::vector<uint32_t> row(static_cast<std::size_t>(std::max(window.w, 0)));
    stretchRows(
        src, srcW, srcH, srcPitch, dstW, dstH, window, [&](int) { return row.data(); },
        [&](int y, const uint32_t* smoothed) {
            blendRow(smoothed, dst + y * dstPitch, window.w, tinted);
        });
}

namespace {

// A turned pixel: SDL mixes each channel along the columns first, then
// the rows, in 65536ths, as ((p1 - p0) * e >> 16) + p0 (the shift flooring).
// That is (p1 * e + p0 * (65536 - e)) >> 16, which never goes below zero, so
// two channels ride in one 64-bit word as in smoothing (sums under 2^24).
// Kept inline: called, it costs a third more in the row loop.
[[gnu::always_inline]] inline uint32_t turnedPixel(uint32_t c00, uint32_t c01, uint32_t c10,
                                                   uint32_t c11, int ex, int ey) {
    const uint64_t fx = static_cast<uint64_t>(ex), gx = 65536 - fx;
    const uint64_t fy = static_cast<uint64_t>(ey), gy = 65536 - fy;
    auto mix = [&](uint64_t p00, uint64_t p01, uint64_t p10, uint64_t p11) {
        const uint64_t t1 = (p01 * fx + p00 * gx) >> 16 & kSpread;
        const uint64_t t2 = (p11 * fx + p10 * gx) >> 16 & kSpread;
        return (t2 * fy + t1 * gy) >> 16 & kSpread;
    };
    return joined(mix(blueRed(c00), blueRed(c01), blueRed(c10), blueRed(c11)), 0) |
           joined(mix(greenAlpha(c00), greenAlpha(c01), greenAlpha(c10), greenAlpha(c11)), 8);
}

}  // namespace

namespace {

// The x in [from, to) for which `start + x * step`, floored to whole pixels
// (65536ths), falls in [lo, hi]: narrowed in place, worked out exactly.
void narrowTo(int64_t start, int64_t step, int64_t lo, int64_t hi, int& from, int& to) {
    const int64_t low = lo * 65536 - start, high = hi * 65536 + 65535 - start;
    auto floorDiv = [](int64_t a, int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
    };
    auto ceilDiv = [&](int64_t a, int64_t b) { return -floorDiv(-a, b); };
    int64_t first = from, last = static_cast<int64_t>(to) - 1;
    if (step == 0) {
        if (low > 0 || high < 0) last = first - 1;
    } else if (step > 0) {
        first = std::max(first, ceilDiv(low, step));
        last = std::min(last, floorDiv(high, step));
    } else {
        first = std::max(first, ceilDiv(high, step));
        last = std::min(last, floorDiv(low, step));
    }
    from = static_cast<int>(first);
    to = static_cast<int>(std::max(first, last + 1));
}

// One row of a turned picture: the caller has cut the row to the pixels
// whose four neighbours all lie within the picture, so none is checked.
template <bool kFlipX, bool kFlipY>
void turnRow(const uint32_t* src, std::ptrdiff_t srcPitch, int lastX, int lastY, int sdx, int sdy,
             int cos16, int sin16, uint32_t* to, int from, int end, const TintLanes* tint) {
    sdx += from * cos16;
    sdy += from * sin16;
    // The turned pixels go to a short run first, then are blended in
    // together, four at a time.
    constexpr int kRun = 64;
    uint32_t run[kRun];
    for (int x = from; x < end; x += kRun) {
        const int n = std::min(kRun, end - x);
        for (int i = 0; i < n; ++i, sdx += cos16, sdy += sin16) {
            const int dx = kFlipX ? lastX - (sdx >> 16) : sdx >> 16;
            const int dy = kFlipY ? lastY - (sdy >> 16) : sdy >> 16;
            // Mirrored, the pixel to the right (or below) is the first to mix.
            const uint32_t* p = src + dy * srcPitch + dx;
            const std::ptrdiff_t first = (kFlipX ? 1 : 0) + (kFlipY ? srcPitch : 0);
            const std::ptrdiff_t second = (kFlipX ? 0 : 1) + (kFlipY ? srcPitch : 0);
            const std::ptrdiff_t nextRow = kFlipY ? -srcPitch : srcPitch;
            const uint32_t c00 = p[first], c01 = p[second];
            const uint32_t c10 = p[first + nextRow], c11 = p[second + nextRow];
            // Four clear neighbours mix to clear, four equal ones to themselves.
            const bool clear = ((c00 | c01 | c10 | c11) >> 24) == 0;
            const bool same = c00 == c01 && c00 == c10 && c00 == c11;
            run[i] = clear  ? 0
                     : same ? c00
                            : turnedPixel(c00, c01, c10, c11, sdx & 0xFFFF, sdy & 0xFFFF);
        }
        blendRow(run, to + x, n, tint);
    }
}

using RowFn = void (*)(const uint32_t*, std::ptrdiff_t, int, int, int, int, int, int, uint32_t*,
                       int, int, const TintLanes*);
constexpr RowFn kRows[2][2] = {{turnRow<false, false>, turnRow<false, true>},
                               {turnRow<true, false>, turnRow<true, true>}};

}  // namespace

void turnAndBlend(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch,
                  const Turn& turn, const Area& window, uint32_t* dst, std::ptrdiff_t dstPitch,
                  const Tint& tint) {
    const TintLanes lanes = lanesOf(tint);
    const TintLanes* tinted = tint.none() ? nullptr : &lanes;
    const int lastX = srcW - 1, lastY = srcH - 1;
    const int cx = static_cast<int>(turn.centreX * 65536.0);
    const int cy = static_cast<int>(turn.centreY * 65536.0);
    constexpr int half = 1 << 15;
    const RowFn row = kRows[turn.flipX][turn.flipY];
    // A point's four neighbours lie within the picture when its whole-pixel
    // part is 0..last-1 (1..last mirrored, since mirroring reads last - x).
    const int x0 = turn.flipX ? 1 : 0, y0 = turn.flipY ? 1 : 0;
    for (int y = 0; y < window.h; ++y) {
        const double srcX = turn.boxX + 0 + 0.5 - turn.centreX;
        const double srcY = turn.boxY + (window.y + y) + 0.5 - turn.centreY;
        int sdx = static_cast<int>((turn.cos16 * srcX - turn.sin16 * srcY) + cx - half);
        int sdy = static_cast<int>((turn.sin16 * srcX + turn.cos16 * srcY) + cy - half);
        sdx += window.x * turn.cos16;
        sdy += window.x * turn.sin16;
        int from = 0, end = window.w;
        narrowTo(sdx, turn.cos16, x0, x0 + lastX - 1, from, end);
        narrowTo(sdy, turn.sin16, y0, y0 + lastY - 1, from, end);
        if (from < end)
            row(src, srcPitch, lastX, lastY, sdx, sdy, turn.cos16, turn.sin16, dst + y * dstPitch,
                from, end, tinted);
    }
}

}  // namespace engine::sdl::blits
