/*
 * Starts the application on a headless engine and reads the results back through the fixture: view
 * settings, running scene, scene history and log. Most tests go through the engine's launch, while
 * the first-scene cases call the launch hook themselves after naming a scene.
 */
#include "game/shell/game_application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/headless_fixture.h"

namespace {

using Names = std::vector<std::string>;

class GameApplicationTest : public testing_support::HeadlessTest {};

TEST_F(GameApplicationTest, LaunchSetsTheViewAndRunsTheSplash) {
    // Switched on first, so that finding it off after launch shows the launch did it.
    eng().setFrameStatsVisible(true);
    game::GameApplication app;
    eng().launch(app);
    EXPECT_FALSE(eng().frameStatsVisible());
    EXPECT_EQ(eng().view().designSize, (engine::Vec2{640, 1096}));
    EXPECT_EQ(eng().view().policy, engine::ResolutionPolicy::ShowAll);
    EXPECT_DOUBLE_EQ(eng().frameInterval(), 1.0 / 60.0);
    EXPECT_EQ(sceneNames(), Names{"SplashScene"});
}

struct FirstSceneCase {
    const char* asked;
    const char* shown;
};

class FirstSceneTest : public testing_support::HeadlessTest,
                       public ::testing::WithParamInterface<FirstSceneCase> {};

TEST_P(FirstSceneTest, AFirstSceneByNameOrTheSplashForAnUnknownName) {
    game::GameApplication app;
    // The name has to be set before the launch hook runs, because the hook picks the scene.
    app.setFirstScene(GetParam().asked);
    EXPECT_TRUE(app.onLaunched());
    frames(1);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->name, GetParam().shown);
}

// Names match by exact case: "Home" opens, while "home" falls back to the splash.
INSTANTIATE_TEST_SUITE_P(Names, FirstSceneTest,
                         ::testing::Values(FirstSceneCase{"Selection1", "Selection1"},
                                           FirstSceneCase{"Play17", "Play17"},
                                           FirstSceneCase{"Home", "Home"},
                                           FirstSceneCase{"NoSuchScene", "SplashScene"},
                                           FirstSceneCase{"home", "SplashScene"}));

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndKeepsTheScene) {
    game::GameApplication app;
    eng().launch(app);
    // Thirty frames of 1/60 s use 0.5 s of the splash. The 3.0 s wait outlasts the rest, so a loop
    // still running would add "Home" to the names.
    frames(30);
    engine::Scene* splash = running();
    eng().background();
    EXPECT_FALSE(eng().isLoopRunning());
    wait(3.0);  // nothing advances meanwhile: the splash does not hand over
    eng().foreground();
    EXPECT_TRUE(eng().isLoopRunning());
    EXPECT_EQ(running(), splash);
    EXPECT_EQ(sceneNames(), Names{"SplashScene"});
    wait(1.2);
    EXPECT_EQ(sceneNames(), (Names{"SplashScene", "Home"})) << "0.5 s of the hold were left";
}

TEST_F(GameApplicationTest, MusicIsOnForEveryNewApplication) {
    // Starting from 0 makes the later 1 the constructor's doing.
    game::setMusicState(0);
    EXPECT_EQ(game::getMusicState(), 0);
    game::GameApplication app;
    EXPECT_EQ(game::getMusicState(), 1);
}

TEST_F(GameApplicationTest, NativeStartLogsAndMakesOneApplication) {
    game::GameApplication& first = game::nativeStart();
    game::GameApplication& again = game::nativeStart();
    // Same address and a single log line: the second call neither builds nor logs again.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(logLines(), Names{"barbershop: native start"});
}

}  // namespace
