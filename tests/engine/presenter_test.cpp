// The window's presenter on a software renderer draws only the part of a
// frame that changed; what ends up on the screen is the whole frame's
// picture, byte for byte, whatever moved, turned, pulsed or faded.

#include "engine/sdl/presenter.h"

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/sdl_drawing/offscreen_target.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

class PresenterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        makePicture("back.png", 640, 1096, [](int x, int y) {
            return static_cast<uint32_t>((x * 7) & 0xFF) << 24 |
                   static_cast<uint32_t>((y * 3) & 0xFF) << 16 |
                   static_cast<uint32_t>((x ^ y) & 0xFF) << 8 | 0xFFu;
        });
        makePicture("tool.png", 60, 40, [](int x, int y) {
            if ((x - 30) * (x - 30) + (y - 20) * (y - 20) > 380) return kClear;
            return (x * 13 + y * 5) % 3 ? kRed : 0x2080C0FFu;
        });
        eng().setFrameStatsVisible(false);
        Scene* scene = runEmpty();
        scene->addChild(Sprite::create("back.png"))->setPosition(320, 548);
        // Under the pulsing tool, while what lies under it is kept: one
        // changes its tint, one slides in beneath it.
        Sprite* beneath = scene->addChild(Sprite::create("tool.png"), 1);
        beneath->setPosition(110, 140);
        beneath->run(sequence(delay(0.8), tintTo(0.2, {200, 90, 90})));
        Sprite* passing = scene->addChild(Sprite::create("tool.png"), 1);
        passing->setPosition(300, 160);
        passing->run(sequence(delay(1.1), moveTo(0.4, {140, 150})));
        Sprite* pulsing = scene->addChild(Sprite::create("tool.png"), 2);
        pulsing->setPosition(120, 148);
        pulsing->run(repeatForever(sequence(scaleTo(0.3, 0.9f), scaleTo(0.3, 1.0f))));
        Sprite* turning = scene->addChild(Sprite::create("tool.png"), 3);
        turning->setPosition(400, 700);
        turning->run(repeatForever(sequence(rotateTo(0.5, 20), rotateTo(0.5, -20))));
        Sprite* sliding = scene->addChild(Sprite::create("tool.png"), 4);
        sliding->setPosition(100, 900);
        sliding->run(sequence(moveTo(0.4, {500, 880}), tintTo(0.3, {90, 200, 90})));
        // Still, but in the way of the others: cut by their changes.
        scene->addChild(Sprite::create("tool.png"), 5)->setPosition(130, 150);
    }
    void TearDown() override {
        EngineTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Every pixel's colour (no alpha) of a surface.
    static std::vector<uint32_t> colours(SDL_Surface* s) {
        std::vector<uint32_t> out;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        for (int y = 0; y < argb->h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) out.push_back(row[x] & 0xFFFFFF);
        }
        SDL_FreeSurface(argb);
        return out;
    }

    // The window's picture after each frame against the whole frame drawn
    // afresh; the number of frames that differed.
    int framesDiffering(int width, int height, int frames, int& presented, std::size_t& keptBelow) {
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, width, height, 0);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        EXPECT_NE(sdl, nullptr) << SDL_GetError();
        int differing = 0;
        presented = 0;
        {
            auto renderer = sdl::SdlRenderer::create(sdl);
            sdl::Presenter presenter(sdl, *renderer);
            auto whole = sdl::OffscreenTarget::create(width, height);
            for (int i = 0; i < frames; ++i) {
                eng().frame();
                presented += presenter.frame(eng().core(), width, height, false, {});
                whole->renderer().beginFrame(width, height, {640, 1096});
                eng().core().render(whole->renderer());
                whole->present();
                SDL_Surface* shown = SDL_GetWindowSurface(window);
                std::vector<uint32_t> expected(static_cast<std::size_t>(width) * height);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        expected[static_cast<std::size_t>(y) * width + x] = whole->pixel(x, y) >> 8;
                differing += colours(shown) != expected;
            }
            keptBelow = presenter.keptBelow();
        }
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        return differing;
    }
};

TEST_F(PresenterTest, DrawingOnlyTheChangedPartShowsTheWholeFrame) {
    // The design size, where parts are drawn (over what lies under them,
    // kept), and a scaled window, where every picture is scaled and the
    // whole frame is drawn instead.
    struct Case {
        int width, height;
        bool keptBelow;
    };
    for (const Case& c : {Case{640, 1096, true}, Case{500, 900, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        int presented = 0;
        std::size_t kept = 0;
        EXPECT_EQ(framesDiffering(c.width, c.height, 120, presented, kept), 0);
        EXPECT_GT(presented, 30);
        EXPECT_EQ(kept > 0, c.keptBelow);
    }
}

}  // namespace
}  // namespace engine_tests
