#include "engine/sdl_drawing/own_blits.h"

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
    const Lanes8 low = (((s16 & kLowBytes) * lowWeight) >> 8) + (((d16 & kLowBytes) * keepWeight) >> 8);
    const Lanes8 high = (((s16 >> 8) * highWeight) >> 8) + (((d16 >> 8) * keepWeight) >> 8);
    return reinterpret_cast<Pixels4>(low | high << 8);
}

// Pictures are mostly clear or opaque in runs: four pixels are skipped or
// copied when all four are clear or all opaque (the test reads two words of
// two pixels each), and blended at once otherwise; the last few one by one.
void blendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int w) {
    constexpr uint64_t kAlphas = 0xFF000000FF000000u;
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        uint64_t s01 = 0, s23 = 0;
        std::memcpy(&s01, src + x, 8);
        std::memcpy(&s23, src + x + 2, 8);
        if (((s01 | s23) & kAlphas) == 0) continue;
        if ((s01 & s23 & kAlphas) == kAlphas) {
            std::memcpy(dst + x, src + x, 16);
            continue;
        }
        Pixels4 s, d;
        std::memcpy(&s, src + x, sizeof s);
        std::memcpy(&d, dst + x, sizeof d);
        d = blend4(s, d);
        std::memcpy(dst + x, &d, sizeof d);
    }
    for (; x < w; ++x) dst[x] = blendPixel(src[x], dst[x]);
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
    const int step = static_cast<int>((static_cast<uint32_t>(srcN) << 16) / static_cast<uint32_t>(dstN));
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
            t = {index, index + 1, static_cast<int>(static_cast<uint32_t>(fp >> (16 - kPrecision)) & (kOne - 1))};
        }
    }
    return taps;
}

// One channel (0..3) of the smoothed pixel: the rows mixed first and kept
// at full precision, then the columns, then rounded down once.
inline uint32_t smoothed(const uint32_t* row0, const uint32_t* row1, int rowFrac, const Tap& col) {
    uint32_t out = 0;
    const uint32_t w0 = static_cast<uint32_t>(kOne - rowFrac), w1 = static_cast<uint32_t>(rowFrac);
    const uint32_t c0 = static_cast<uint32_t>(kOne - col.frac), c1 = static_cast<uint32_t>(col.frac);
    const uint32_t a0 = row0[col.first], a1 = row1[col.first];
    const uint32_t b0 = row0[col.second], b1 = row1[col.second];
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t left = w0 * (a0 >> shift & 0xFF) + w1 * (a1 >> shift & 0xFF);
        const uint32_t right = w0 * (b0 >> shift & 0xFF) + w1 * (b1 >> shift & 0xFF);
        out |= ((left * c0 + right * c1) >> (2 * kPrecision)) << shift;
    }
    return out;
}

}  // namespace

void blend(const uint32_t* src, std::ptrdiff_t srcPitch, uint32_t* dst, std::ptrdiff_t dstPitch,
           int w, int h) {
    for (int y = 0; y < h; ++y) blendRow(src + y * srcPitch, dst + y * dstPitch, w);
}

void stretchLinear(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch, int dstW,
                   int dstH, const Area& window, uint32_t* out, std::ptrdiff_t outPitch) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
    const std::vector<Tap> rows = tapsFor(srcH, dstH);
    const std::vector<Tap> cols = tapsFor(srcW, dstW);
    for (int y = 0; y < window.h; ++y) {
        const Tap& r = rows[static_cast<std::size_t>(window.y + y)];
        const uint32_t* row0 = src + r.first * srcPitch;
        const uint32_t* row1 = src + r.second * srcPitch;
        uint32_t* to = out + y * outPitch;
        for (int x = 0; x < window.w; ++x)
            to[x] = smoothed(row0, row1, r.frac, cols[static_cast<std::size_t>(window.x + x)]);
    }
}

namespace {

// One channel of a turned pixel: SDL mixes the columns first, keeping only
// the low byte, then the rows, in 65536ths.
inline uint32_t turnedChannel(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex,
                              int ey, int shift) {
    const int p00 = static_cast<int>(c00 >> shift & 0xFF), p01 = static_cast<int>(c01 >> shift & 0xFF);
    const int p10 = static_cast<int>(c10 >> shift & 0xFF), p11 = static_cast<int>(c11 >> shift & 0xFF);
    const int t1 = ((((p01 - p00) * ex) >> 16) + p00) & 0xFF;
    const int t2 = ((((p11 - p10) * ex) >> 16) + p10) & 0xFF;
    return static_cast<uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xFF) << shift;
}

}  // namespace

void turnAndBlend(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch, const Turn& turn,
                  const Area& window, uint32_t* dst, std::ptrdiff_t dstPitch) {
    const int lastX = srcW - 1, lastY = srcH - 1;
    const int cx = static_cast<int>(turn.centreX * 65536.0);
    const int cy = static_cast<int>(turn.centreY * 65536.0);
    constexpr int half = 1 << 15;
    for (int y = 0; y < window.h; ++y) {
        const double srcX = turn.boxX + 0 + 0.5 - turn.centreX;
        const double srcY = turn.boxY + (window.y + y) + 0.5 - turn.centreY;
        int sdx = static_cast<int>((turn.cos16 * srcX - turn.sin16 * srcY) + cx - half);
        int sdy = static_cast<int>((turn.sin16 * srcX + turn.cos16 * srcY) + cy - half);
        sdx += window.x * turn.cos16;
        sdy += window.x * turn.sin16;
        uint32_t* to = dst + y * dstPitch;
        for (int x = 0; x < window.w; ++x, sdx += turn.cos16, sdy += turn.sin16) {
            int dx = sdx >> 16, dy = sdy >> 16;
            if (turn.flipX) dx = lastX - dx;
            if (turn.flipY) dy = lastY - dy;
            if (dx <= -1 || dy <= -1 || dx >= lastX || dy >= lastY) continue;
            const uint32_t* p = src + dy * srcPitch + dx;
            uint32_t c00 = p[0], c01 = p[1], c10 = p[srcPitch], c11 = p[srcPitch + 1];
            if (turn.flipX) {
                std::swap(c00, c01);
                std::swap(c10, c11);
            }
            if (turn.flipY) {
                std::swap(c00, c10);
                std::swap(c01, c11);
            }
            // Four clear neighbours mix to clear, four equal ones to themselves.
            if (((c00 | c01 | c10 | c11) >> 24) == 0) continue;
            if (c00 == c01 && c00 == c10 && c00 == c11) {
                to[x] = blendPixel(c00, to[x]);
                continue;
            }
            const int ex = sdx & 0xFFFF, ey = sdy & 0xFFFF;
            uint32_t c = 0;
            for (int shift = 0; shift < 32; shift += 8)
                c |= turnedChannel(c00, c01, c10, c11, ex, ey, shift);
            to[x] = blendPixel(c, to[x]);
        }
    }
}

}  // namespace engine::sdl::blits
