// A frame leaves out what later opaque pictures cover: the picture is the
// same byte for byte, and fewer pixels are drawn, wherever the pictures sit
// (on whole pixels, half way between, scaled, turned, in a scaled window).

#include "engine/sdl_drawing/hidden_parts.h"

#include <gtest/gtest.h>

#include "engine/core/draw_list.h"
#include "engine/pictures/opaque_parts.h"
#include "engine/sdl_drawing/offscreen_target.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

struct Drawn {
    std::vector<uint32_t> pixels;
    std::uint64_t counted = 0;
};

class HiddenPartsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng().setFrameStatsVisible(false);
        // Colours change from pixel to pixel, so a piece copied from the wrong place shows up in
        // the comparison. Alpha is 255 everywhere.
        makePicture("back.png", 640, 1096, [](int x, int y) {
            return static_cast<uint32_t>((x * 5) & 0xFF) << 24 |
                   static_cast<uint32_t>((y * 3) & 0xFF) << 16 |
                   static_cast<uint32_t>((x ^ y) & 0xFF) << 8 | 0xFFu;
        });
        // A body: opaque inside, a soft rim, clear around; odd-sized too,
        // so that centred on a whole point it lands half way between pixels.
        for (auto [name, w, h] : {std::tuple{"body.png", 300, 400}, {"odd.png", 301, 401}}) {
            makePicture(name, w, h, [w, h](int x, int y) {
                const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
                // Squared distance from the centre, with the rim of the ellipse at 1. In body.png,
                // x = 290 on the middle row gives dx = 140 / 150 and d of about 0.87, which falls
                // in the soft rim with alpha 128.
                const double d = dx * dx + dy * dy;
                if (d > 1) return kClear;
                const uint32_t alpha = d > 0.8 ? 128 : 255;
                return static_cast<uint32_t>(x & 0xFF) << 24 | 0x4000u << 8 | alpha;
            });
        }
        // A veil over the body: translucent all through.
        makePicture("veil.png", 200, 160, [](int x, int y) {
            // Alpha runs from 20 to 219 and so never reaches 255: the veil must not hide anything,
            // though it lies over the body.
            return 0x20A0E000u | static_cast<uint32_t>((x + y) % 200 + 20);
        });
    }

    void build(const char* body, float scale, float degrees) {
        Scene* scene = runEmpty();
        scene->addChild(Sprite::create("back.png"))->setPosition(320, 548);
        Sprite* b = scene->addChild(Sprite::create(body), 1);
        // A 300 wide body centred on x = 300 starts at 150, a whole pixel; the 301 wide one starts
        // at 149.5.
        b->setPosition(300, 600);
        b->setScale(scale);
        b->setRotation(degrees);
        scene->addChild(Sprite::create("veil.png"), 2)->setPosition(330, 640);
    }

    // The frame (with an opaque bar and a translucent panel drawn after the
    // scene), leaving out what is hidden or every call drawn whole.
    static Drawn play(const DrawList& frame, int width, int height, bool leaveOutHidden) {
        auto target = sdl::OffscreenTarget::create(width, height);
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        auto& r = target->renderer();
        r.beginFrame(width, height, {640, 1096});
        if (leaveOutHidden)
            sdl::playVisible(frame, r);
        else
            frame.playInto(r);
        target->present();
        Drawn out;
        out.counted = r.counts().pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.pixels.push_back(target->pixel(x, y));
        return out;
    }

    DrawList record() {
        DrawList frame;
        eng().core().render(frame);
        // Recorded after the scene and opaque, so it may hide the 640 x 40 = 25600 pixels below
        // it. It stays clear of the body, so the two savings add up.
        frame.fillRect({0, 100, 640, 40}, {200, 30, 30}, 255);
        // Lies across the bar but is translucent, so the bar still has to be drawn beneath it.
        frame.fillRect({40, 60, 500, 200}, {10, 60, 200}, 90);
        return frame;
    }
};

TEST_F(HiddenPartsTest, SamePictureWithFewerPixelsDrawnWhereCallsCutCleanly) {
    // The bar hides about 640 x 40 pixels of the background, the body far
    // more where it is copied as it is; in a scaled window nothing is
    // copied as it is, and nothing is hidden whole.
    enum Hides { bodyAndBar, barOnly, nothing };
    struct Case {
        const char* what;
        const char* body;
        float scale, degrees;
        int width, height;
        Hides hides;
    };
    const Case cases[] = {
        {"on whole pixels", "body.png", 1, 0, 640, 1096, bodyAndBar},
        {"half way between pixels", "odd.png", 1, 0, 640, 1096, bodyAndBar},
        {"scaled", "body.png", 1.1f, 0, 640, 1096, barOnly},
        {"turned", "body.png", 1, 12, 640, 1096, barOnly},
        {"in a scaled window", "body.png", 1, 0, 500, 900, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.body, c.scale, c.degrees);
        eng().frame();
        const DrawList frame = record();
        const Drawn whole = play(frame, c.width, c.height, false);
        const Drawn visible = play(frame, c.width, c.height, true);
        EXPECT_TRUE(visible.pixels == whole.pixels);
        ASSERT_LE(visible.counted, whole.counted);
        const std::uint64_t saved = whole.counted - visible.counted;
        switch (c.hides) {
            case bodyAndBar: EXPECT_GT(saved, 60000u); break;
            case barOnly:
                EXPECT_GT(saved, 20000u);
                EXPECT_LT(saved, 30000u);
                break;
            case nothing: EXPECT_EQ(saved, 0u); break;
        }
    }
}

TEST_F(HiddenPartsTest, ACallHiddenWholeIsLeftOutAndOneUncoveredIsDrawnWhole) {
    makeSolid("cover.png", 200, 200, kBlue);
    makeSolid("small.png", 40, 40, kGreen);
    Scene* scene = runEmpty();
    Sprite* turned = scene->addChild(Sprite::create("small.png"));
    turned->setPosition(300, 500);
    // Turned by 30 degrees, the 40 x 40 picture reaches about 20 x (0.87 + 0.5) = 27 pixels from
    // its centre, well within the 100 that the cover reaches from the same point.
    turned->setRotation(30);
    // Spans 40 to 80 both ways, while the cover starts at 200 and 400, so nothing hides any of it.
    scene->addChild(Sprite::create("small.png"))->setPosition(60, 60);
    scene->addChild(Sprite::create("cover.png"), 1)->setPosition(300, 500);
    eng().frame();
    DrawList frame;
    eng().core().render(frame);
    // These point into the frame's own calls, so the frame has to stay alive and unchanged while
    // the plan is made.
    std::vector<const DrawList::Call*> calls;
    for (const auto& c : frame.calls()) calls.push_back(&c);
    // One call per sprite in drawing order: the two small ones as added, then the cover with its
    // higher z. The plan below is indexed the same way.
    ASSERT_EQ(calls.size(), 3u);
    const auto vp = sdl::Viewport::showAll(640, 1096, {640, 1096});
    const auto plan = sdl::planVisible(calls, vp, {0, 0, 640, 1096});
    EXPECT_FALSE(plan[0].drawn);  // turned, but under the cover whole
    // A turned picture can't hide others, yet it can itself be hidden.
    EXPECT_TRUE(plan[1].drawn && plan[1].pieces.empty());
    // Drawn with no pieces means drawn whole, not cut up. Nothing comes after the cover, so
    // nothing can hide it.
    EXPECT_TRUE(plan[2].drawn && plan[2].pieces.empty());
}

// Pictures' opaque rectangles: the biggest first, apart, each big enough.
TEST(OpaqueParts, FindsTheBiggestOpaqueRectanglesFirst) {
    struct Case {
        const char* what;
        int width, height;
        // The area handed over to be searched; in the last case it leaves out the clear border.
        PixelRect within;
        std::function<uint8_t(int, int)> alpha;
        std::vector<PixelRect> expected;
    };
    const auto opaque = [](int, int) -> uint8_t { return 255; };
    // Expected rectangles may give up opaque pixels but never take in others. With column 32 at
    // alpha 254, columns 33 to 127 are opaque, yet the right part is expected from 36 on, 92 wide.
    // The left part, 32 x 64, still counts, while 40 x 40 is too small.
    const Case cases[] = {
        {"opaque all over", 64, 64, {0, 0, 64, 64}, opaque, {{0, 0, 64, 64}}},
        {"too small to count", 40, 40, {0, 0, 40, 40}, opaque, {}},
        {"cut by a column not quite opaque",
         128,
         64,
         {0, 0, 128, 64},
         [](int x, int) -> uint8_t { return x == 32 ? 254 : 255; },
         {{36, 0, 92, 64}, {0, 0, 32, 64}}},
        {"a frame round a clear middle, inside a clear border",
         180,
         180,
         {10, 10, 160, 160},
         [](int x, int y) -> uint8_t {
             const bool inside = x >= 10 && x < 170 && y >= 10 && y < 170;
             // Leaves a ring 40 pixels wide. The bands above and below the middle take the full
             // 160 x 40, and the sides get the 40 x 80 left between them, so no two parts overlap.
             const bool middle = x >= 50 && x < 130 && y >= 50 && y < 130;
             return inside && !middle ? 255 : 0;
         },
         {{10, 10, 160, 40}, {10, 130, 160, 40}, {10, 50, 40, 80}, {130, 50, 40, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Colour bytes are 0x80 and only each fourth byte gets the case's alpha, so code that
        // looked at a colour byte instead would find nothing opaque.
        std::vector<uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4, 0x80);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                rgba[(static_cast<std::size_t>(y) * c.width + x) * 4 + 3] = c.alpha(x, y);
        const auto parts = opaquePartsOf(rgba.data(), c.width * 4, c.within);
        // Stops here on a different count, since the loop below indexes both lists.
        ASSERT_EQ(parts.size(), c.expected.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].x, c.expected[i].x) << i;
            EXPECT_EQ(parts[i].y, c.expected[i].y) << i;
            EXPECT_EQ(parts[i].width, c.expected[i].width) << i;
            EXPECT_EQ(parts[i].height, c.expected[i].height) << i;
        }
    }
}

}  // namespace
}  // namespace engine_tests
