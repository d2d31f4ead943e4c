// A customer is known only by his row: a fifth one, made of the second
// customer's data under scene names of his own and a place of his own on the
// selection, joins the road through the customer list alone. The selection
// offers him, his scenes hand over to each other and to the final picture,
// they find his pictures' hit rectangles, and the final picture shows him.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/road/road.h"
#include "road_player.h"

namespace {

using Names = std::vector<std::string>;
using playthrough::RoadPlayer;

const game::Customer kFifthCustomer = [] {
    game::Customer fifth = *game::gameCustomers()[1];
    fifth.scenes = {"Play18", "Play19", "Play20", "Play21"};
    fifth.selection.position = {320, 150};  // below the title, clear of the others
    return fifth;
}();

class FifthCustomer : public RoadPlayer {
protected:
    void SetUp() override {
        const auto ours = game::gameCustomers();
        std::vector<const game::Customer*> five(ours.begin(), ours.end());
        five.push_back(&kFifthCustomer);
        game::useTheRoad(five);
        RoadPlayer::SetUp();
    }
    void TearDown() override {
        RoadPlayer::TearDown();
        game::useTheRoad();
    }
};

TEST_F(FifthCustomer, JoinsTheRoadThroughTheListAndPlaysToHisFinalPicture) {
    Names road = game::sceneNames();
    ASSERT_GE(road.size(), 6u);
    EXPECT_EQ(Names(road.end() - 5, road.end()),
              (Names{"Play18", "Play19", "Play20", "Play21", game::kFinalScene}));
    EXPECT_EQ(game::nextSceneOf("Play21"), game::kFinalScene);
    EXPECT_EQ(game::customerOfScene("Play20"), 4);

    startAtHome();
    handOverBy(playing::kPlayButton, "Selection1");
    ASSERT_NO_FATAL_FAILURE(playCustomer(kFifthCustomer, 4));
    handOverBy(playing::kFinalNextButton, "Selection1");
    EXPECT_EQ(sceneNames(), (Names{"Home", "Selection1", "Play18", "Play19", "Play20", "Play21",
                                   game::kFinalScene, "Selection1"}));
    expectCleanLog();
}

// The game's own road knows no fifth customer once his test is over.
TEST_F(RoadPlayer, TheGamesRoadHasItsOwnCustomersOnly) {
    EXPECT_EQ(game::customers().size(), game::gameCustomers().size());
    EXPECT_EQ(game::customerOfScene("Play18"), -1);
    EXPECT_EQ(game::createSceneNamed("Play18"), nullptr);
}

}  // namespace
