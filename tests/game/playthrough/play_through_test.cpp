// Every customer's road, played as a child plays it (see road_player.h),
// and leaving a scene half-way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "road_player.h"

namespace {

using Names = std::vector<std::string>;
using playthrough::RoadPlayer;

class EachCustomer : public RoadPlayer, public ::testing::WithParamInterface<int> {};

TEST_P(EachCustomer, PlaysToHisFinalPictureAndBackLeavingNothingBehind) {
    const int index = GetParam();
    const game::Customer& who = *game::customers()[static_cast<std::size_t>(index)];
    startAtHome();
    handOverBy(playing::kPlayButton, "Selection1");
    ASSERT_NO_FATAL_FAILURE(playCustomer(who, index));
    handOverBy(playing::kFinalNextButton, "Selection1");
    backKey();
    wait(1.1);
    expectOnlyRunningSceneAlive("Home");

    Names road = {"Home", "Selection1"};
    road.insert(road.end(), who.scenes.begin(), who.scenes.end());
    road.insert(road.end(), {game::kFinalScene, "Selection1", "Home"});
    EXPECT_EQ(sceneNames(), road);
    expectCleanLog();
}

INSTANTIATE_TEST_SUITE_P(Road, EachCustomer,
                         ::testing::Range(0, static_cast<int>(game::customers().size())),
                         [](const auto& info) {
                             return std::string(game::customers()[info.param]->scenes[0]);
                         });

// One sitting, the way a child goes round: every customer in turn, leaving
// each final picture by another of its ways out (next, replay, back key).
// Each scene is built anew and reads the store as the last choice left it.
TEST_F(RoadPlayer, EveryCustomerInOneSittingByEveryWayOut) {
    startAtHome();
    handOverBy(playing::kPlayButton, "Selection1");
    const auto& customers = game::customers();
    for (std::size_t i = 0; i < customers.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(playCustomer(*customers[i], static_cast<int>(i)));
        switch (i % 3) {
            case 0: handOverBy(playing::kFinalNextButton, "Selection1"); break;
            case 1:
                handOverBy(playing::kReplayButton, "Home");
                handOverBy(playing::kPlayButton, "Selection1");
                break;
            default:
                backKey();
                wait(1.1);
                expectOnlyRunningSceneAlive("Home");
                handOverBy(playing::kPlayButton, "Selection1");
        }
    }
    expectCleanLog();
}

// Leaving half-way: every scene with a back key, entered for its own
// customer, in the middle of its task (a tool in hand and moving, its sound
// looping, its timers and particles running), then the back key. Once the
// fade is over only the home scene is left, and the finger that was cut off
// lifts harmlessly.
TEST_F(RoadPlayer, BackKeyMidTaskLeavesOnlyHome) {
    startAtHome();
    for (const std::string& name : game::sceneNames()) {
        if (name == "SplashScene" || name == "Home") continue;
        SCOPED_TRACE(name);
        const int customer = game::customerOfScene(name);
        engine::store().setInt(game::kFinalKey, customer >= 0 ? customer : 1);
        runScene(game::createSceneNamed(name));
        frames(1);
        expectOnlyRunningSceneAlive(name);
        play(playing::midTaskScript(playing::activityOf(name)));
        const bool held = fingerDown();
        backKey();
        wait(1.1);
        expectOnlyRunningSceneAlive("Home");
        if (held) up(lastTouch().x, lastTouch().y);
        frames(1);
    }
    expectCleanLog();
}

}  // namespace
