// The web's palette pictures: kept where the look stays, the original where
// it would not.

#include "tools/web_data/palette.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using web_data::Pixels;

std::string encode(const Pixels& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_get_memory_size(image, size, 0, pixels.rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.rgba.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// A drawing like the game's: a few flat colours, a soft-edged disc on a
// clear ground.
Pixels flatDrawing() {
    Pixels p{200, 160, std::vector<std::uint8_t>(200 * 160 * 4)};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            const double d = std::hypot(x - 100.0, y - 80.0);
            const double edge = std::clamp(60.0 - d, 0.0, 1.0);
            const bool stripe = (x / 20) % 2 == 0;
            px[0] = stripe ? 230 : 40;
            px[1] = stripe ? 60 : 120;
            px[2] = 90;
            px[3] = static_cast<std::uint8_t>(255 * edge);
        }
    }
    return p;
}

// Colour noise: far more colours than any palette holds.
Pixels noise() {
    Pixels p{128, 128, std::vector<std::uint8_t>(128 * 128 * 4)};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < p.rgba.size(); ++i)
        p.rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random());
    return p;
}

TEST(WebPalette, AFlatDrawingBecomesASmallerPaletteOneThatLooksTheSame) {
    const std::string original = encode(flatDrawing());
    const web_data::PaletteResult result = web_data::paletteVersion(original);
    ASSERT_TRUE(result.palette) << result.why;
    EXPECT_LT(result.bytes.size(), original.size());
    EXPECT_LT(result.difference.mean, 0.002);
    const Pixels back = web_data::decodePng(result.bytes);
    EXPECT_EQ(back.width, 200);
    EXPECT_LT(web_data::compare(back, flatDrawing()).mean, 0.002)
        << "what is kept decodes to the look";
}

TEST(WebPalette, APictureAPaletteCannotHoldKeepsItsOwnBytes) {
    const std::string original = encode(noise());
    const web_data::PaletteResult result = web_data::paletteVersion(original);
    EXPECT_FALSE(result.palette);
    EXPECT_EQ(result.bytes, original);
    EXPECT_FALSE(result.why.empty());
}

TEST(WebPalette, DifferencesCountAsTheEyeSeesThem) {
    Pixels a{2, 1, {10, 20, 30, 255, 200, 0, 0, 0}};
    Pixels b = a;
    b.rgba[4] = 0;  // another colour where nothing shows
    EXPECT_EQ(web_data::compare(a, b).mean, 0);
    b.rgba[0] = 10 + 255 / 2;  // half the scale off in one channel of one of two pixels
    EXPECT_NEAR(web_data::compare(a, b).mean, 127.0 / 255 / 8, 1e-9);
    EXPECT_EQ(web_data::compare(a, b).visible, 0.5);
}

}  // namespace
