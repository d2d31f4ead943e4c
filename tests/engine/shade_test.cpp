// The software renderer's translucent fills (a fade's darkening, a dimming
// panel) blend straight into the pixels drawn so far: each pixel they cover
// becomes the fill's colour blended over it, every other pixel stays as it
// was, letter-boxed or not, and nothing lands outside the design area.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/core.h"
#include "engine/sdl_drawing/offscreen_target.h"
#include "engine/sdl_drawing/pixel_math.h"
#include "engine/sdl_drawing/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

struct Fill {
    Rect rect;
    Color3 color;
    uint8_t opacity;
};

// A fade's darkening over everything, a dimming panel over a part and one
// that reaches past the design area.
const Fill kFills[] = {{{0, 0, 640, 1096}, {0, 0, 0}, 145},
                       {{100, 200, 300, 400}, {40, 90, 200}, 77},
                       {{500, 1000, 400, 400}, {255, 255, 255}, 254}};

class ShadeTest : public EngineTest {
protected:
    // The frame's pixels (ARGB), with the fills or without them.
    std::vector<uint32_t> drawn(int width, int height, bool withFills) {
        auto target = sdl::OffscreenTarget::create(width, height);
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        auto& r = target->renderer();
        r.beginFrame(width, height, {640, 1096});
        eng().core().render(r);
        for (const Fill& f : kFills) {
            if (withFills) r.fillRect(f.rect, f.color, f.opacity);
        }
        target->present();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t rgba = target->pixel(x, y);
                pixels.push_back(rgba >> 8 | rgba << 24);
            }
        return pixels;
    }
};

TEST_F(ShadeTest, TranslucentFillsBlendOverWhatWasDrawnWithinTheDesignArea) {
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
        std::vector<uint32_t> expected = drawn(w, h, false);
        const auto view = sdl::Viewport::showAll(w, h, {640, 1096});
        // Output pixels from a design point, as whole pixels.
        auto at = [&view](Vec2 p) {
            const Vec2 px = view.toPixels(p);
            return SDL_Point{static_cast<int>(std::lround(px.x)),
                             static_cast<int>(std::lround(px.y))};
        };
        const SDL_Point areaTop = at({0, 1096}), areaBottom = at({640, 0});
        for (const Fill& f : kFills) {
            const SDL_Point a = at({f.rect.x, f.rect.y + f.rect.height});
            const SDL_Point b = at({f.rect.x + f.rect.width, f.rect.y});
            for (int y = std::max(a.y, areaTop.y); y < std::min(b.y, areaBottom.y); ++y) {
                const int x0 = std::max(a.x, areaTop.x), x1 = std::min(b.x, areaBottom.x);
                if (x1 > x0)
                    pixels::blendOver(expected.data() + static_cast<std::size_t>(y) * w + x0,
                                      static_cast<std::size_t>(x1 - x0), f.color, f.opacity);
            }
        }
        const std::vector<uint32_t> shaded = drawn(w, h, true);
        ASSERT_EQ(shaded.size(), expected.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < shaded.size(); ++i) differ += shaded[i] != expected[i];
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace
}  // namespace engine_tests
