/*
 * Runs the splash scene in a headless engine and follows it through its 1.5 s hold into the fade
 * to Home, reading the engine's event list to learn when the next scene came.
 */
#include "game/shell/splash_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/kit/scene_frame.h"
#include "support/headless_fixture.h"

namespace {

using Names = std::vector<std::string>;

class SplashSceneTest : public testing_support::HeadlessTest {
protected:
    // Gives the first scene event of that name, or null when there is none yet; the test relies on
    // both answers, before and after the hand-over.
    const engine::headless::Event* sceneEvent(const std::string& name) {
        for (const auto& event : eng().events()) {
            if (event.type == "scene" && event.name == name) return &event;
        }
        return nullptr;
    }
};

TEST_F(SplashSceneTest, HoldsThePictureThenFadesHomeIgnoringInput) {
    runScene(game::SplashScene::createScene());
    const engine::Sprite* picture = game::layerOf<game::SplashScene>(running())->picture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture(), "Splash.jpg");
    EXPECT_EQ(picture->position(), (engine::Vec2{320, 548}));
    EXPECT_EQ(picture->z(), 1);

    wait(0.5);
    backKey();
    tap(320, 548);
    tap(100, 100);
    // 0.5 + 0.9 = 1.4 s, just short of the end of the hold; the 0.15 s further down brings the
    // clock to 1.55 s, just past it.
    wait(0.9);
    EXPECT_EQ(sceneEvent("Home"), nullptr) << "still holding at 1.4 s";
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(hostMessages().empty());
    EXPECT_FALSE(eng().director().hasEnded());

    wait(0.15);
    const auto* home = sceneEvent("Home");
    ASSERT_NE(home, nullptr);
    EXPECT_NEAR(home->t, 1.5, 1.0 / 60);
    EXPECT_DOUBLE_EQ(home->fade, 0.8);
    EXPECT_EQ(picture->position(), (engine::Vec2{320, 548})) << "the hold does not move it";
}

}  // namespace
