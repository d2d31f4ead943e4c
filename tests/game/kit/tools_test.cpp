#include "game/kit/tools.h"

#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "support/headless_fixture.h"

namespace {

class ToolsTest : public testing_support::HeadlessTest {};

TEST_F(ToolsTest, AToolGreyedPickedUpAndPutHome) {
    auto scene = std::make_unique<engine::Scene>("Probe");
    auto* tool = scene->addChild(engine::Sprite::create("c_towel.png"));
    tool->setPosition(300, 300);
    runScene(std::move(scene));

    game::greyOut(tool);
    wait(0.5);
    EXPECT_EQ(tool->color(), game::kGrey);

    game::pulse(tool, 0.3);
    wait(0.15);
    game::pickUp(tool);
    EXPECT_EQ(tool->scale(), 1.0f) << "the pulse is stopped at full size";
    wait(0.25);
    EXPECT_GT(tool->color().r, 128);
    EXPECT_LT(tool->color().r, 255);
    wait(0.3);
    EXPECT_EQ(tool->color(), game::kWhite);
    EXPECT_EQ(tool->scale(), 1.0f);

    tool->setPosition(50, 60);
    game::putHome(tool, {520, 128});
    EXPECT_EQ(tool->position(), (engine::Vec2{520, 128}));
    wait(0.5);
    EXPECT_NEAR(tool->scale(), 0.9f, 0.01) << "slow pulse, 0.5 s halves";
    wait(0.5);
    EXPECT_NEAR(tool->scale(), 1.0f, 0.01);
}

TEST(Tools, LevelOpacityIsTheLowEightBits) {
    const std::pair<int, int> cases[] = {{0, 0}, {219, 219}, {255, 255}, {256, 0}, {300, 44}, {-1, 255}};
    for (auto [level, opacity] : cases) EXPECT_EQ(game::levelOpacity(level), opacity) << level;
}

}  // namespace
