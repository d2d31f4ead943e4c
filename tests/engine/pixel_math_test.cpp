// The software renderer's pixel arithmetic: whole rows at a time must give
// exactly what the one-pixel formula gives, the rows' odd ends included.

#include "engine/sdl_drawing/pixel_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine_tests {
namespace {

using namespace engine;

// Nothing is masked here, so each argument must already be within 0 to 255; a larger one would
// spill into the channel above it.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}
uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// A row of varied pixels, long enough for whole groups and a ragged end.
std::vector<uint32_t> row(std::size_t n) {
    // Each channel steps by its own odd factor and wraps at 256, so neighbours differ in all four:
    // pixel 0 is (a 0, r 7, g 0, b 255), pixel 1 is (97, 38, 53, 242).
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<uint32_t>(i);
        out.push_back(
            argb((k * 97) & 0xFF, (k * 31 + 7) & 0xFF, (k * 53) & 0xFF, 255 - (k * 13 & 0xFF)));
    }
    return out;
}

TEST(PixelMath, PicturesTurnFromRgbaToArgb) {
    for (std::size_t n : {1u, 4u, 7u, 21u}) {
        std::vector<uint32_t> rgba(n);
        // The index goes into the low byte, the alpha, and stays below 21, so it never carries
        // into blue: pixel 5 is 0x11223305 and must come out as 0x05112233.
        for (std::size_t i = 0; i < n; ++i) rgba[i] = 0x11223300u + static_cast<uint32_t>(i);
        std::vector<uint32_t> out(n);
        pixels::toArgb(rgba.data(), n, out.data());
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(out[i], (0x00112233u | static_cast<uint32_t>(i) << 24)) << n << " " << i;
    }
}

TEST(PixelMath, ATintAndAnOpacityMultiplyEveryChannelAsSdlDoes) {
    // The first case must change nothing, since c * 255 / 255 is c.
    const struct {
        Color3 color;
        uint8_t opacity;
    } cases[] = {
        {{255, 255, 255}, 255}, {{128, 128, 128}, 255}, {{255, 255, 255}, 91}, {{10, 200, 77}, 3}};
    for (const auto& c : cases) {
        for (std::size_t n : {3u, 16u, 37u}) {
            auto pixels = row(n);
            // The tint works in place, so the expected values need a copy taken first.
            const auto before = pixels;
            pixels::tint(pixels.data(), n, c.color, c.opacity);
            for (std::size_t i = 0; i < n; ++i) {
                const uint32_t p = before[i];
                // The division truncates: blue 242 under a tint of 128 is 30976 / 255, which gives
                // 121.
                EXPECT_EQ(pixels[i],
                          argb(channel(p, 24) * c.opacity / 255, channel(p, 16) * c.color.r / 255,
                               channel(p, 8) * c.color.g / 255, channel(p, 0) * c.color.b / 255))
                    << "pixel " << i << " of " << n;
            }
        }
    }
}

TEST(PixelMath, ATranslucentFillBlendsOverEveryChannelExactly) {
    const struct {
        Color3 color;
        uint8_t opacity;
    } cases[] = {{{0, 0, 0}, 1},
                 {{0, 0, 0}, 128},
                 {{0, 0, 0}, 254},
                 {{255, 255, 255}, 200},
                 {{12, 34, 56}, 77}};
    // Both products are summed before the one division. Red 38 under fill 12 at opacity 77 is 7688
    // / 255 = 30; dividing each product separately would give 26 + 3 = 29.
    auto blend = [](uint32_t c, uint32_t fill, uint32_t a) {
        return (c * (255 - a) + fill * a) / 255;
    };
    for (const auto& c : cases) {
        for (std::size_t n : {1u, 5u, 33u}) {
            auto pixels = row(n);
            const auto before = pixels;
            pixels::blendOver(pixels.data(), n, c.color, c.opacity);
            for (std::size_t i = 0; i < n; ++i) {
                const uint32_t p = before[i];
                // Alpha blends towards 255, so an opaque pixel stays opaque and a clear one at
                // opacity 128 ends with alpha 128.
                EXPECT_EQ(pixels[i], argb(blend(channel(p, 24), 255, c.opacity),
                                          blend(channel(p, 16), c.color.r, c.opacity),
                                          blend(channel(p, 8), c.color.g, c.opacity),
                                          blend(channel(p, 0), c.color.b, c.opacity)))
                    << "pixel " << i << " of " << n << " at opacity " << int{c.opacity};
            }
        }
    }
}

}  // namespace
}  // namespace engine_tests
