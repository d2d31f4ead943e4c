// The software renderer's translucent fills blend into the drawn pixels
// directly; the picture is the one the read-back-and-copy way gives, byte
// for byte, letter-boxed or not.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/core.h"
#include "engine/sdl_drawing/offscreen_target.h"
#include "engine/sdl_drawing/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

class ShadeTest : public EngineTest {
protected:
    std::vector<uint32_t> drawn(int width, int height) {
        auto target = sdl::OffscreenTarget::create(width, height);
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        auto& r = target->renderer();
        r.beginFrame(width, height, {640, 1096});
        eng().core().render(r);
        // A fade's darkening over everything, a dimming panel over a part
        // and one that reaches past the design area.
        r.fillRect({0, 0, 640, 1096}, {0, 0, 0}, 145);
        r.fillRect({100, 200, 300, 400}, {40, 90, 200}, 77);
        r.fillRect({500, 1000, 400, 400}, {255, 255, 255}, 254);
        target->present();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(target->pixel(x, y));
        return pixels;
    }
};

TEST_F(ShadeTest, BlendingInPlaceGivesTheSamePixelsAsReadingBack) {
    makePicture("stripes.png", 640, 1096, [](int x, int y) {
        return static_cast<uint32_t>((x * 7) & 0xFF) << 24 |
               static_cast<uint32_t>((y * 3) & 0xFF) << 16 |
               static_cast<uint32_t>((x + y) & 0xFF) << 8 | (x % 5 ? 0xFFu : 0x80u);
    });
    eng().setFrameStatsVisible(false);
    Scene* scene = runEmpty();
    scene->addChild(Sprite::create("stripes.png"))->setPosition(320, 548);
    for (auto [w, h] : {std::pair{640, 1096}, std::pair{500, 600}, std::pair{900, 1096}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        unsetenv("BARBERSHOP_OFF");
        const auto inPlace = drawn(w, h);
        setenv("BARBERSHOP_OFF", "shade-in-place", 1);
        const auto readBack = drawn(w, h);
        unsetenv("BARBERSHOP_OFF");
        ASSERT_EQ(inPlace.size(), readBack.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < inPlace.size(); ++i) differ += inPlace[i] != readBack[i];
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace
}  // namespace engine_tests
