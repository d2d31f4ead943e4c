#pragma once
// The software renderer's costliest copies as loops of our own: blending a
// picture with its own alpha, smoothing it to another size, turning it. Each
// gives the very bytes SDL's own loops give on a 64-bit PC (their rounding
// included), without the scratch pictures SDL makes and frees on every call.
// A sprite's tint and opacity are multiplied into each pixel as it is
// blended, so a picture whose tint changes is not copied again.
// Pixels are 32-bit words, 0xAARRGGBB; pitches are in pixels.

#include <cstddef>
#include <cstdint>

namespace engine::sdl::blits {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// A colour and an opacity multiplied into each pixel before it is blended:
// every channel c * factor / 255, rounded down, as SDL modulates a copy.
// The default changes nothing.
struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return (r & g & b & a) == 255; }
};

// Blends `w` x `h` pixels of `src`, tinted, over `dst` by their alpha: a
// clear pixel leaves `dst`, an opaque one replaces it, the rest mix in 256ths.
void blend(const uint32_t* src, std::ptrdiff_t srcPitch, uint32_t* dst, std::ptrdiff_t dstPitch,
           int w, int h, const Tint& tint = {});

// `src` (srcW x srcH) smoothed to dstW x dstH, of which only `window` (in
// those dstW x dstH pixels) is written, to `out`.
void stretchLinear(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch, int dstW,
                   int dstH, const Area& window, uint32_t* out, std::ptrdiff_t outPitch);
// The same `window`, tinted and blended over `dst`, whose first pixel is
// the window's first.
void stretchAndBlend(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch, int dstW,
                     int dstH, const Area& window, uint32_t* dst, std::ptrdiff_t dstPitch,
                     const Tint& tint);

// A picture turned about a centre, as SDL's turning works it out: `sin16`
// and `cos16` are the turn's sine (negated: clockwise) and cosine in
// 65536ths, `centre` is in picture pixels (as SDL got it, a float), `box`
// the turned box's top-left corner relative to the picture's.
struct Turn {
    int sin16 = 0, cos16 = 65536;
    double centreX = 0, centreY = 0;
    int boxX = 0, boxY = 0;
    bool flipX = false, flipY = false;
};

// Blends `window` of the turned picture (in the turned box's pixels,
// smoothed, then tinted) over `dst`, whose first pixel is the window's first.
void turnAndBlend(const uint32_t* src, int srcW, int srcH, std::ptrdiff_t srcPitch,
                  const Turn& turn, const Area& window, uint32_t* dst, std::ptrdiff_t dstPitch,
                  const Tint& tint = {});

}  // namespace engine::sdl::blits
