#include "game/kit/layout.h"

#include <gtest/gtest.h>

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

TEST(LayoutInRect, OnlyARectangleWithASizeCatchesATouch) {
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
        tool->setPosition(c.home);
        tool->setScale(c.scale);
        const Rect expected = tool->boundingBox();
        tool->setPosition(c.at);
        EXPECT_EQ(game::boxAtHome(tool, c.home), expected) << c.at.x << "," << c.at.y;
    }
}

TEST_F(LayoutTest, AddSpritePutsThePictureOnTheLayer) {
    auto layer = std::make_unique<engine::Layer>();
    engine::Sprite* sprite = game::addSprite(layer.get(), "c_towel.png", {520, 128}, 3);
    ASSERT_EQ(layer->children().size(), 1u);
    EXPECT_EQ(layer->children().front().get(), sprite);
    EXPECT_EQ(sprite->picture(), "c_towel.png");
    EXPECT_EQ(sprite->position(), (Vec2{520, 128}));
    EXPECT_EQ(sprite->z(), 3);
    EXPECT_GT(sprite->contentSize().x, 0) << "sized from its picture";
}

}  // namespace
