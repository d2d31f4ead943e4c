/*
 * Checks the helpers that name, add, swap and measure pictures, and the rectangles that decide
 * whether a touch hits. The rectangle arithmetic runs on bare values or on a sprite given its size
 * by hand, while the tests that load real pictures use the headless fixture. Several tests walk a
 * table of cases and print the case that failed.
 */
#include "game/kit/layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "support/headless_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct HitCase {
    const char* what;
    Rect rect;
    Vec2 point;
    bool hit;
};

TEST(Layout, NumberedPictureNames) {
    EXPECT_EQ(game::numbered("p3_beard_", 2), "p3_beard_2.png");
    EXPECT_EQ(game::numbered("p5_b", 0), "p5_b0.png");
    // Widened before the 1 is added, since the sum would overflow an int; the name must show
    // 2147483648, not a negative number.
    EXPECT_EQ(game::numbered("p9_b", std::int64_t{INT_MAX} + 1), "p9_b2147483648.png");
}

TEST(LayoutInRect, OnlyARectangleWithASizeCatchesATouch) {
    // Edges count as inside: 100 + 50 = 150 and 200 + 40 = 240 still hit, 151 does not. The points
    // of the empty rectangles lie on their edges, so a test of the edges alone would accept them;
    // the size has to be checked too.
    const HitCase cases[] = {
        {"inside", {100, 200, 50, 40}, {120, 220}, true},
        {"on the edges", {100, 200, 50, 40}, {150, 240}, true},
        {"outside", {100, 200, 50, 40}, {151, 220}, false},
        {"not taken yet, a touch on the origin", {}, {0, 0}, false},
        {"no width", {100, 200, 0, 40}, {100, 220}, false},
        {"no height", {100, 200, 50, 0}, {120, 200}, false},
        {"inset past its width", {100, 200, -10, 40}, {95, 220}, false},
    };
    for (const HitCase& c : cases) EXPECT_EQ(game::inRect(c.rect, c.point), c.hit) << c.what;
}

class LayoutTest : public testing_support::HeadlessTest {};

// A tool still on its way: the box it will have at home, keeping the scale it
// has now, whatever size its picture has.
TEST_F(LayoutTest, BoxAtHomeIsTheBoxMovedToTheHome) {
    struct Case {
        Vec2 at;
        float scale;
        Vec2 home;
    };
    const Case cases[] = {
        {{120, 148}, 1.0f, {120, 148}},
        {{700, -2}, 1.0f, {70, -2}},
        {{123.5f, 140.25f}, 0.95f, {120, 148}},
    };
    auto layer = std::make_unique<engine::Layer>();
    engine::Sprite* tool = game::addSprite(layer.get(), "c_towel.png", {0, 0}, 1);
    for (const Case& c : cases) {
        // The expected box is measured with the tool really at home, then the tool is moved away.
        // It must be read before that move, and the scale stays the same for both.
        tool->setPosition(c.home);
        tool->setScale(c.scale);
        const Rect expected = tool->boundingBox();
        tool->setPosition(c.at);
        EXPECT_EQ(game::boxAtHome(tool, c.home), expected) << c.at.x << "," << c.at.y;
    }
}

TEST_F(LayoutTest, AddSpritePutsThePictureOnTheLayer) {
    // The layer owns the sprite, so the returned pointer is good only while the layer lives.
    auto layer = std::make_unique<engine::Layer>();
    engine::Sprite* sprite = game::addSprite(layer.get(), "c_towel.png", {520, 128}, 3);
    ASSERT_EQ(layer->children().size(), 1u);
    EXPECT_EQ(layer->children().front().get(), sprite);
    EXPECT_EQ(sprite->picture(), "c_towel.png");
    EXPECT_EQ(sprite->position(), (Vec2{520, 128}));
    EXPECT_EQ(sprite->z(), 3);
    EXPECT_GT(sprite->contentSize().x, 0) << "sized from its picture";
}

struct RectCase {
    Vec2 position;
    Vec2 size;
    float scale;
    int dx, dy, dw, dh;
    Rect expected;
};

TEST(HitRect, InsetsMoveTheEdgesAndScaleIsIgnored) {
    // The box starts as position less half the size, 300 - 100 = 200 and 400 - 50 = 350. dx and dy
    // shift that corner to 220 and 360, while dw and dh are added to the size: 200 - 40 = 160 and
    // 100 - 20 = 80.
    const RectCase cases[] = {
        {{300, 400}, {200, 100}, 1.0f, 0, 0, 0, 0, {200, 350, 200, 100}},
        {{300, 400}, {200, 100}, 1.0f, 20, 10, -40, -20, {220, 360, 160, 80}},
        // A pulsing sprite keeps its unscaled box.
        {{300, 400}, {200, 100}, 1.1f, 20, 10, -40, -20, {220, 360, 160, 80}},
        // A face band on a full-screen customer picture.
        {{320, 548}, {640, 1096}, 1.0f, 250, 0, -500, -550, {250, 0, 140, 546}},
    };
    for (const RectCase& c : cases) {
        engine::Sprite sprite;
        sprite.setPosition(c.position);
        sprite.setContentSize(c.size);
        sprite.setScale(c.scale);
        EXPECT_EQ(game::hitRect(&sprite, game::Insets{c.dx, c.dy, c.dw, c.dh}),
                  c.expected)
            << "a table row's insets " << c.dx << "," << c.dy << "," << c.dw << "," << c.dh;
    }
}

TEST(HitRect, AWidthInsetLargerThanTheWidthContainsNoPoint) {
    engine::Sprite sprite;
    sprite.setPosition(300, 400);
    sprite.setContentSize({200, 100});
    // The width becomes 200 - 300 = -100 from x = 200. The points tried are both ends and the
    // middle of that backward span, and the sprite's own middle.
    const Rect rect = game::hitRect(&sprite, game::Insets{0, 0, -300, 0});
    EXPECT_LT(rect.width, 0);
    for (Vec2 p : {Vec2{200, 400}, Vec2{150, 400}, Vec2{100, 400}, Vec2{300, 400}}) {
        EXPECT_FALSE(rect.contains(p)) << p.x << "," << p.y;
    }
}


TEST_F(LayoutTest, SwapsPictureAndContentSize) {
    auto layer = std::make_unique<engine::Layer>();
    auto* sprite = layer->addChild(engine::Sprite::create("h_more_1.png"));
    const Vec2 sizeBefore = sprite->contentSize();
    ASSERT_GT(sizeBefore.x, 0);

    // Swapping in the picture already shown must leave the size alone.
    game::swapPicture(sprite, "h_more_1.png");
    EXPECT_EQ(sprite->picture(), "h_more_1.png");
    EXPECT_EQ(sprite->contentSize(), sizeBefore);

    game::swapPicture(sprite, "p17_chr_1.png");
    EXPECT_EQ(sprite->picture(), "p17_chr_1.png");
    // The size has to follow the new picture, because hitRect measures from the content size and
    // would otherwise keep the old box.
    EXPECT_EQ(sprite->contentSize(), (Vec2{640, 1096}));
}

}  // namespace
