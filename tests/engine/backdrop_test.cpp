// The letter-box bars of a window that is wider or taller than the game:
// they show the game's backdrop picture, stretched to cover the window, and
// only the bars do; the design area shows the game alone. Without a picture
// the bars stay black.

#include "engine/sdl/backdrop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/presenter.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

// SDL_Rect is a plain C struct without an equality operator, so the bar comparisons below need
// this one.
bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(Bars, LieBesideOrAboveAndBelowTheDesignArea) {
    struct Case {
        const char* what;
        SDL_Rect area;
        int width, height;
        std::vector<SDL_Rect> bars;
    };
    // Each bar is what the area leaves over on its side. In "uneven" the area ends at 100 + 301 =
    // 401, so the right bar gets 502 - 401 = 101 pixels, one more than the left. In "a hair
    // taller" the area starts at 0, and the side with nothing left over must yield no bar at all,
    // not an empty rectangle.
    const Case cases[] = {
        {"wider", {447, 0, 506, 866}, 1400, 866, {{0, 0, 447, 866}, {953, 0, 447, 866}}},
        {"uneven", {100, 0, 301, 500}, 502, 500, {{0, 0, 100, 500}, {401, 0, 101, 500}}},
        {"taller", {0, 200, 640, 1096}, 640, 1500, {{0, 0, 640, 200}, {0, 1296, 640, 204}}},
        {"a hair taller", {0, 0, 640, 1096}, 640, 1097, {{0, 1096, 640, 1}}},
        {"the game's own shape", {0, 0, 640, 1096}, 640, 1096, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sdl::Bars bars = sdl::barsAround(c.area, c.width, c.height);
        // An assertion that stops the test, because the loop below indexes the expected bars by
        // the returned count.
        ASSERT_EQ(bars.count, static_cast<int>(c.bars.size()));
        for (int i = 0; i < bars.count; ++i) EXPECT_TRUE(bars.rects[i] == c.bars[i]) << i;
    }
}

TEST(Bars, TheBackdropCoversTheWholeOutputCentredInItsShape) {
    struct Case {
        int pictureWidth, pictureHeight, width, height;
    };
    // The larger of the two scales has to win. For 480x300 on 1400x866 the width needs 2.917 and
    // the height 2.887, so the picture becomes 1400x875 and 9 rows hang over. The tall window and
    // the upright picture make the overhang fall on different sides.
    for (const Case& c : {Case{480, 300, 1400, 866}, Case{480, 300, 1080, 2340},
                          Case{480, 300, 480, 300}, Case{300, 480, 2048, 1536}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const SDL_Rect r = sdl::coverRect(c.pictureWidth, c.pictureHeight, c.width, c.height);
        EXPECT_LE(r.x, 0);
        EXPECT_LE(r.y, 0);
        EXPECT_GE(r.x + r.w, c.width);
        EXPECT_GE(r.y + r.h, c.height);
        // This is the difference between the overhangs on the two sides. An odd overhang cannot be
        // split evenly: 875 rows over 866 with y = -4 gives -8 + 875 - 866 = 1.
        EXPECT_LE(std::abs(2 * r.x + r.w - c.width), 1) << "centred across";
        EXPECT_LE(std::abs(2 * r.y + r.h - c.height), 1) << "centred up and down";
        // One side fits exactly; the shape is kept (to the rounding of a pixel).
        EXPECT_TRUE(r.w - c.width <= 1 || r.h - c.height <= 1);
        EXPECT_NEAR(double(r.w) / r.h, double(c.pictureWidth) / c.pictureHeight, 0.01);
    }
}

class BackdropTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL reads the hint when the video subsystem starts, so it has to be set first. The dummy
        // driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        makeSolid("game.png", 640, 1096, kBlue);
        makeSolid("backdrop.png", 48, 30, kGreen);
        eng().setFrameStatsVisible(false);
        // The picture is as large as the design area and sits at its middle, so every pixel there
        // is blue and any green in it would be the backdrop's.
        runEmpty()->addChild(Sprite::create("game.png"))->setPosition(320, 548);
    }
    // Undoes SetUp in reverse: the engine goes first, then the video subsystem that was started
    // after it.
    void TearDown() override {
        EngineTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window's pixels (0xRRGGBB, from the top left) after `frames`
    // whole frames of a window of that size showing `backdrop` in its bars.
    std::vector<uint32_t> shown(const std::string& backdrop, int width, int height,
                                int frames = 1) {
        // The checks here are EXPECT, as the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, width, height, 0);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        EXPECT_NE(sdl, nullptr) << SDL_GetError();
        std::vector<uint32_t> out;
        {
            // The inner block makes the presenter, the backdrop and the renderer wrapper go, in
            // that order, before the SDL renderer they were built on is destroyed.
            auto renderer = sdl::SdlRenderer::create(sdl);
            sdl::Backdrop bars(sdl, backdrop.empty() ? "" : assets() + "/" + backdrop,
                               [](const std::string& text) { engine::log(text); });
            sdl::Presenter presenter(sdl, *renderer);
            presenter.showInBars(&bars);
            for (int i = 0; i < frames; ++i) {
                eng().frame();
                presenter.invalidate();
                presenter.frame(eng().core(), width, height, false, {});
            }
            // The software renderer draws into the window's own surface, so the frame can be read
            // there. The converted copy is ours to free; the window surface belongs to the window.
            SDL_Surface* argb =
                SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window), SDL_PIXELFORMAT_ARGB8888, 0);
            // Rows are found through the pitch, which counts bytes and may be larger than the
            // width times four.
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < argb->w; ++x) out.push_back(row[x] & 0xFFFFFF);
            }
            SDL_FreeSurface(argb);
        }
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        return out;
    }
};

// A window twice as wide as the game: the bars are 320 pixels each, at 1:1.
TEST_F(BackdropTest, BarsShowTheBackdropAndTheDesignAreaTheGame) {
    const int width = 1280, height = 1096;
    const std::vector<uint32_t> pixels = shown("backdrop.png", width, height);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height);
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    // The samples sit on both sides of each border, 319 against 320 and 959 against 960, and in
    // the first, middle and last rows, so a bar that is one pixel off fails.
    for (int y : {0, 548, 1095}) {
        for (int x : {0, 150, 319, 960, 1279}) EXPECT_EQ(at(x, y), 0x00FF00u) << x << "," << y;
        for (int x : {320, 640, 959}) EXPECT_EQ(at(x, y), 0x0000FFu) << x << "," << y;
    }
    EXPECT_FALSE(logged("backdrop"));
}

TEST_F(BackdropTest, WithoutAPictureTheBarsStayBlack) {
    struct Case {
        const char* what;
        const char* backdrop;
        bool reported;
    };
    for (const Case& c : {Case{"none named", "", false}, Case{"missing", "gone.png", true},
                          Case{"not a picture", "notes.png", true}}) {
        SCOPED_TRACE(c.what);
        writeAsset("notes.png", "not a picture");
        // Clears what the previous case logged, so that the count below belongs to this case
        // alone.
        eng().clearEvents();
        const std::vector<uint32_t> pixels = shown(c.backdrop, 1280, 1096, 3);
        // Both samples are in the first row: x = 10 lies in the left bar and x = 640 in the middle
        // of the game.
        EXPECT_EQ(pixels[10], 0x000000u);
        EXPECT_EQ(pixels[640], 0x0000FFu);
        EXPECT_EQ(loggedTimes("backdrop"), c.reported ? 1 : 0) << "said once, not every frame";
    }
}

}  // namespace
}  // namespace engine_tests
