// A picture made into what the engine keeps a slice at a time (as a
// browser's frames do it) comes out byte for byte as made in one go (as a
// loader thread does it), whatever the picture: shaped in bands, opaque,
// one colour, clear, tiny.

#include "engine/pictures/picture_slices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/pictures/picture_formats.h"
#include "support/headless_fixture.h"

namespace engine_tests {
namespace {

using namespace engine;

bool same(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void expectSame(const DecodedPicture& a, const DecodedPicture& b) {
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(same(a.trim, b.trim));
    ASSERT_EQ(a.bands.size(), b.bands.size());
    for (std::size_t i = 0; i < a.bands.size(); ++i) EXPECT_TRUE(same(a.bands[i], b.bands[i]));
    ASSERT_EQ(a.opaqueParts.size(), b.opaqueParts.size());
    for (std::size_t i = 0; i < a.opaqueParts.size(); ++i)
        EXPECT_TRUE(same(a.opaqueParts[i], b.opaqueParts[i]));
    EXPECT_EQ(a.opaque, b.opaque);
    EXPECT_EQ(a.uniform, b.uniform);
    EXPECT_EQ(a.pixels.form(), b.pixels.form());
    EXPECT_EQ(a.pixels.bytes(), b.pixels.bytes());
    EXPECT_EQ(a.pixels.rgba(), b.pixels.rgba());
}

std::unique_ptr<uint8_t[]> copyOf(const std::vector<uint8_t>& rows) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[rows.size()]);
    std::copy(rows.begin(), rows.end(), copy.get());
    return copy;
}

// Made in one go, and one slice a call, from the same rows.
void expectSlicesAgree(const std::vector<uint8_t>& rgba, int w, int h) {
    PictureSlices whole(copyOf(rgba), w, h);
    ASSERT_TRUE(whole.run(nullptr));
    PictureSlices sliced(copyOf(rgba), w, h);
    int calls = 0;
    while (!sliced.run([] { return false; })) ++calls;
    DecodedPicture a = whole.take(), b = sliced.take();
    expectSame(a, b);
    if (w * h > 100000) {
        EXPECT_GT(calls, 10) << "a big picture is made in many slices";
    }
}

std::vector<uint8_t> rowsOf(const std::string& file, int& w, int& h) {
    std::string error;
    SDL_Surface* loaded = loadPngOrJpeg(testing_support::assetsDir() + "/" + file, error);
    EXPECT_NE(loaded, nullptr) << file << ": " << error;
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    w = s->w;
    h = s->h;
    std::vector<uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(rows.data() + static_cast<std::size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_FreeSurface(s);
    return rows;
}

TEST(PictureSlices, TheGamesPicturesComeOutTheSameInSlices) {
    // A customer in bands, the shop (opaque), the dimming layer (one
    // colour), a tool, a button, the splash (a photograph-like JPEG).
    for (const char* file : {"p5_chr_2.png", "bg.jpg", "e_overlay.png", "c_shower.png",
                             "c_btn_next.png", "Splash.jpg", "c_star.png"}) {
        SCOPED_TRACE(file);
        int w = 0, h = 0;
        const std::vector<uint8_t> rows = rowsOf(file, w, h);
        if (rows.empty()) continue;
        expectSlicesAgree(rows, w, h);
        // And the same as the loader threads' decode of the file.
        PictureSlices whole(copyOf(rows), w, h);
        whole.run(nullptr);
        expectSame(whole.take(), decodePicture(testing_support::assetsDir() + "/" + file));
    }
}

TEST(PictureSlices, ClearTinyAndOddPicturesComeOutTheSameInSlices) {
    struct Case {
        const char* name;
        int w, h;
        uint32_t (*pixel)(int x, int y);  // RGBA, red high
    };
    const Case cases[] = {
        {"all clear", 50, 70, [](int, int) { return 0u; }},
        {"one pixel", 1, 1, [](int, int) { return 0x11223344u; }},
        {"one colour, many rows", 33, 300, [](int, int) { return 0x000000C8u; }},
        {"clear rows between shapes", 40, 200,
         [](int x, int y) { return (y / 37) % 2 && x > y % 30 ? 0xFF8000FFu : 0u; }},
        {"no two pixels alike", 300, 90,
         [](int x, int y) { return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u) | 0xFF; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rows;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const uint32_t p = c.pixel(x, y);
                for (int shift : {24, 16, 8, 0}) rows.push_back(static_cast<uint8_t>(p >> shift));
            }
        }
        expectSlicesAgree(rows, c.w, c.h);
    }
}

}  // namespace
}  // namespace engine_tests
