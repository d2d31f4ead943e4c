/*
 * Checks the rectangle worked out from a sprite, the swap of a sprite's picture and the endless
 * pulse of a node. The rectangle tests are arithmetic on sprites set up by hand and use no
 * fixture; the other two run on the headless engine, where wait() advances the time the running
 * scene sees.
 */
#include "game/kit/animations.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/sprite.h"
#include "support/headless_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct RectCase {
    Vec2 position;
    Vec2 size;
    float scale;
    int dx, dy, dw, dh;
    Rect expected;
};

// A sprite's position is its centre, so 300, 400 with a size of 200 by 100 starts at 200, 350. dx
// and dy are added to that corner, dw and dh to the size: 20, 10, -40, -20 gives 220, 360 and 160
// by 80.
TEST(AnimationsRectSize, InsetsMoveTheEdgesAndScaleIsIgnored) {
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
        EXPECT_EQ(game::Animations::rectSize(&sprite, c.dx, c.dy, c.dw, c.dh), c.expected)
            << "insets " << c.dx << "," << c.dy << "," << c.dw << "," << c.dh;
        EXPECT_EQ(game::Animations::rectSize(&sprite, game::Insets{c.dx, c.dy, c.dw, c.dh}),
                  c.expected)
            << "a table row's insets " << c.dx << "," << c.dy << "," << c.dw << "," << c.dh;
    }
}

TEST(AnimationsRectSize, AWidthInsetLargerThanTheWidthContainsNoPoint) {
    engine::Sprite sprite;
    sprite.setPosition(300, 400);
    sprite.setContentSize({200, 100});
    // A width of 200 less 300 is -100, with the left edge still at 200. The points tried are both
    // ends of that backward span, its middle and the sprite's centre.
    const Rect rect = game::Animations::rectSize(&sprite, 0, 0, -300, 0);
    EXPECT_LT(rect.width, 0);
    for (Vec2 p : {Vec2{200, 400}, Vec2{150, 400}, Vec2{100, 400}, Vec2{300, 400}}) {
        EXPECT_FALSE(rect.contains(p)) << p.x << "," << p.y;
    }
}

class AnimationsTest : public testing_support::HeadlessTest {};

TEST_F(AnimationsTest, ChangetextureSwapsPictureAndContentSize) {
    auto layer = std::make_unique<engine::Layer>();
    auto* sprite = layer->addChild(engine::Sprite::create("h_more_1.png"));
    const Vec2 sizeBefore = sprite->contentSize();
    ASSERT_GT(sizeBefore.x, 0);

    game::Animations::changetexture(sprite, "h_more_1.png");
    EXPECT_EQ(sprite->picture(), "h_more_1.png");
    EXPECT_EQ(sprite->contentSize(), sizeBefore);

    // The first swap put in the same picture and had to keep the size; this one shows that the
    // size follows the new picture.
    game::Animations::changetexture(sprite, "p17_chr_1.png");
    EXPECT_EQ(sprite->picture(), "p17_chr_1.png");
    EXPECT_EQ(sprite->contentSize(), (Vec2{640, 1096}));
}

TEST_F(AnimationsTest, ScaleUpDown2SwingsBetweenPointNineAndOnePointOne) {
    auto scene = std::make_unique<engine::Scene>("Probe");
    auto* node = scene->addChild(std::make_unique<engine::Node>());
    game::Animations::scaleUpDown2(node);
    runScene(std::move(scene));

    // Seconds since the start -> the scale reached then.
    const std::pair<double, float> samples[] = {{0.5, 0.95f}, {1.0, 0.9f}, {1.5, 1.0f},
                                                {2.0, 1.1f},  {3.0, 0.9f}, {4.0, 1.1f}};
    for (auto [at, scale] : samples) {
        // The samples are times since the start, so only the remainder is waited for and rounding
        // to frames does not add up.
        wait(at - eng().time());
        EXPECT_NEAR(node->scaleX(), scale, 0.01) << "at " << at;
        EXPECT_FLOAT_EQ(node->scaleX(), node->scaleY());
    }
}

}  // namespace
