// A child's whole road through the game, driven by touches on the headless
// engine: home, the customer selection, the customer's four activity
// scenes, his final picture, and back again. After every hand-over's fade
// the scene it replaced must be gone with everything it held: the nodes
// alive are exactly the running scene's. A node owns its actions and its
// scheduled update, so a released scene that left a node behind (and with
// it a timer that could fire into freed state) shows up in that count.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../drawn_rects.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"
#include "game/menus/home.h"
#include "game/menus/play17.h"
#include "support/headless_fixture.h"

namespace {

using engine::Vec2;
using Names = std::vector<std::string>;

using Box = engine::Rect;
using testing_support::centreOf;
using testing_support::drawnRect;
using testing_support::drawnRects;

// Where a tool waits at home; a touch there picks it up once it is its turn.
constexpr Vec2 kShampoo{120, 148};
constexpr Vec2 kShower{320, 300};  // on the hose, below the head
constexpr Vec2 kTowel{520, 128};
constexpr Vec2 kDryer{70, 100};
constexpr Vec2 kComb{420, 128};
constexpr Vec2 kTrimmer{120, 100};
constexpr Vec2 kCream{320, 148};
constexpr Vec2 kRazor{520, 148};

// Buttons (the next buttons shuttle 15 points right of where they start).
constexpr Vec2 kPlayButton{465, 248};
constexpr Vec2 kNextButton{547, 958};
constexpr Vec2 kFinalNextButton{547, 138};
constexpr Vec2 kReplayButton{540, 958};
constexpr Vec2 kRightArrow{520, 138};
constexpr Vec2 kStripTap{320, 100};  // inside the style in view, 250..390 x -370..176

// Moves a stroke makes inside its region: a few more than the slowest
// customer needs for that stage (the fourth one rubs and rinses 1 a move,
// 220 and 235 moves; a towel bite is 24 moves; the dryer 44, the comb 118;
// the trimmer and the razor 47, the cream 44).
constexpr int kRubMoves = 230;
constexpr int kRinseMoves = 240;
constexpr int kWipeMoves = 30;
constexpr int kBlowMoves = 50;
constexpr int kCombMoves = 130;
constexpr int kShaveMoves = 50;

// One customer's road: the scenes he passes and the regions of his face in
// each of them.
struct Customer {
    const char* name;
    int index;  // what the selection stores under "final"
    Vec2 portrait;
    // Wash, dry and comb, shave and trim, beard style.
    std::array<const char*, 4> scenes;
    // Wash: the foam parts (the first one starts the squeeze) and the head.
    std::vector<Box> foam;
    Box washHead;
    // Dry and comb: the tousled-hair regions, and the head the comb works.
    std::vector<Box> hair;
    Box dryHead;
    // Shave and trim: the beard regions, and the areas the cream covers and
    // the razor shaves.
    std::vector<Box> trimRegions;
    std::vector<Box> creamAreas;
    // Beard style: steps of the strip to the chosen style, and its picture.
    int arrowPresses;
    int style;
    const char* beard;
};

// Those of beard regions 1, 3 and 4, where the second and third customers'
// cream lies.
std::vector<Box> creamOverBeard(const char* prefix) {
    const std::vector<Box> beard = drawnRects(prefix, 4, "shave");
    return {beard[0], beard[2], beard[3]};
}

const Customer kCustomers[] = {
    {
        .name = "Customer1",
        .index = 0,
        .portrait = {190, 898},
        .scenes = {"Play1", "Play2", "Play3", "Play4"},
        .foam = drawnRects("p1_shampoo_part_", 4, "wash"),
        .washHead = drawnRect("p1_beard.png", "wash"),
        .hair = drawnRects("p2_comb_hair_", 4, "dry"),
        .dryHead = drawnRect("p1_beard.png", "dry"),
        .trimRegions = drawnRects("p3_beard_", 4, "shave"),
        .creamAreas = drawnRects("p1_shaving_cream_", 4, "shave"),
        .arrowPresses = 2,
        .style = 3,
        .beard = "p1_b3.png",
    },
    {
        .name = "Customer2",
        .index = 1,
        .portrait = {450, 808},
        .scenes = {"Play5", "Play6", "Play7", "Play8"},
        .foam = drawnRects("p5_shampoo_part_", 3, "wash"),
        .washHead = drawnRect("p5_beard.png", "wash"),
        .hair = drawnRects("p6_comb_hair_", 4, "dry"),
        .dryHead = drawnRect("p5_beard.png", "dry"),
        .trimRegions = drawnRects("p5_beard_", 4, "shave"),
        // His cream lies on beard regions 1, 3 and 4.
        .creamAreas = creamOverBeard("p5_beard_"),
        .arrowPresses = 4,
        .style = 5,
        .beard = "p5_b5.png",
    },
    {
        .name = "Customer3",
        .index = 2,
        .portrait = {190, 598},
        .scenes = {"Play9", "Play10", "Play11", "Play12"},
        .foam = drawnRects("p5_shampoo_part_", 3, "wash", {320, 538}),
        .washHead = drawnRect("p9_beard.png", "wash"),
        .hair = drawnRects("p10_comb_hair_", 3, "dry"),
        .dryHead = drawnRect("p9_beard.png", "dry"),
        .trimRegions = drawnRects("p9_beard_", 4, "shave"),
        .creamAreas = creamOverBeard("p9_beard_"),
        // The first style, chosen without scrolling.
        .arrowPresses = 0,
        .style = 1,
        .beard = "p9_b1.png",
    },
    {
        .name = "Customer4",
        .index = 3,
        .portrait = {450, 508},
        .scenes = {"Play13", "Play14", "Play15", "Play16"},
        .foam = drawnRects("p1_shampoo_part_", 4, "wash"),
        .washHead = drawnRect("p13_beard.png", "wash"),
        .hair = drawnRects("p14_comb_hair_", 4, "dry"),
        .dryHead = drawnRect("p13_beard.png", "dry"),
        .trimRegions = drawnRects("p13_beard_", 2, "shave"),
        .creamAreas = drawnRects("p1_shaving_cream_", 4, "shave"),
        // Past the two quicker steps of the strip (leaving styles 9 and 11).
        .arrowPresses = 11,
        .style = 12,
        .beard = "p9_b12.png",
    },
};

long nodesIn(const engine::Node& node) {
    long n = 1;
    for (const auto& child : node.children()) n += nodesIn(*child);
    return n;
}

using game::layerOf;

class PlayThrough : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        noScene_ = engine::Node::liveCount();
    }

    // Home, as the splash leaves it.
    void startAtHome() {
        runScene(game::Home::createScene());
        frames(1);
        expectOnlyRunningSceneAlive("Home");
    }

    // After a hand-over: its 1 s fade is over, `scene` runs, and nothing of
    // the scene before it is left.
    void expectOnlyRunningSceneAlive(const std::string& scene) {
        ASSERT_NE(running(), nullptr);
        ASSERT_EQ(running()->name, scene);
        ASSERT_FALSE(eng().director().isFading()) << scene;
        EXPECT_EQ(engine::Node::liveCount() - noScene_, nodesIn(*running()))
            << "nodes alive beside those of " << scene;
    }

    void tapAt(Vec2 p) { tap(p.x, p.y); }
    void handOverBy(Vec2 button, const std::string& to) {
        tapAt(button);
        wait(1.1);
        expectOnlyRunningSceneAlive(to);
    }

    // A finger takes the tool at `tool`, goes into the region and works it
    // with `moves` small moves a frame apart, then lifts.
    void strokeOver(Vec2 tool, const Box& region, int moves) {
        const Vec2 c = centreOf(region);
        down(tool.x, tool.y);
        for (int i = 0; i < moves; ++i) {
            frames(1);
            move(c.x + (i % 2 == 0 ? -3.0f : 3.0f), c.y);
        }
        frames(1);
        up(c.x, c.y);
    }
    void strokeEach(Vec2 tool, const std::vector<Box>& regions, int moves) {
        for (const Box& region : regions) strokeOver(tool, region, moves);
    }

    // The tools slide home for 2 s from the start of the fade in.
    void waitForTools() { wait(1.0); }

    void chooseCustomer(const Customer& c) {
        tapAt(c.portrait);
        wait(2.0 + 1.1);  // the choice is shown for 2 s, then a 1 s fade
        expectOnlyRunningSceneAlive(c.scenes[0]);
    }

    void wash(const Customer& c) {
        waitForTools();
        strokeOver(kShampoo, c.foam.front(), 1);
        wait(9);  // the bottle squeezes its drops by itself
        strokeOver(centreOf(c.washHead), c.washHead, kRubMoves);
        strokeOver(kShower, c.washHead, kRinseMoves);
        strokeEach(kTowel, c.foam, kWipeMoves);
        wait(0.5);
        handOverBy(kNextButton, c.scenes[1]);
    }

    void dryAndComb(const Customer& c) {
        waitForTools();
        strokeEach(kDryer, c.hair, kBlowMoves);
        strokeOver(kComb, c.dryHead, kCombMoves);
        wait(0.5);
        handOverBy(kNextButton, c.scenes[2]);
    }

    void shaveAndTrim(const Customer& c) {
        waitForTools();
        strokeEach(kTrimmer, c.trimRegions, kShaveMoves);
        strokeEach(kCream, c.creamAreas, kShaveMoves);
        strokeEach(kRazor, c.creamAreas, kShaveMoves);
        wait(0.5);
        handOverBy(kNextButton, c.scenes[3]);
    }

    void chooseStyle(const Customer& c) {
        for (int i = 0; i < c.arrowPresses; ++i) {
            tapAt(kRightArrow);
            wait(1.1);  // a step of the strip takes 1 s
        }
        tapAt(kStripTap);
        wait(0.3);
        handOverBy(kNextButton, "Play17");
    }

    // From the selection to the final picture.
    // A stage that did not finish leaves the player in its scene, so the
    // rest of the road is not tried.
    void playCustomer(const Customer& c) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(chooseCustomer(c));
        ASSERT_NO_FATAL_FAILURE(wash(c));
        ASSERT_NO_FATAL_FAILURE(dryAndComb(c));
        ASSERT_NO_FATAL_FAILURE(shaveAndTrim(c));
        ASSERT_NO_FATAL_FAILURE(chooseStyle(c));
        expectFinalPicture(c);
    }

    void expectFinalPicture(const Customer& c) {
        EXPECT_EQ(engine::store().getInt("final", -1), c.index) << c.name;
        EXPECT_EQ(engine::store().getInt("id", -1), c.style) << c.name;
        auto* final = layerOf<game::Play17>(running());
        ASSERT_NE(final, nullptr);
        const std::string number = std::to_string(c.index + 1);
        ASSERT_NE(final->customer, nullptr);
        EXPECT_EQ(final->customer->picture(), "p17_chr_" + number + ".png");
        ASSERT_NE(final->appliedBeard, nullptr) << c.name << " wears no beard";
        EXPECT_EQ(final->appliedBeard->picture(), c.beard);
        EXPECT_TRUE(final->appliedBeard->isVisibleInTree());
        EXPECT_EQ(findByPicture(c.beard), final->appliedBeard) << "one beard, his own";
    }

    // No hand-over was refused, none failed to build, every picture loaded.
    void expectCleanLog() {
        for (const std::string& line : logLines()) {
            EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
        }
    }

private:
    long noScene_ = 0;
};

class EachCustomer : public PlayThrough, public ::testing::WithParamInterface<Customer> {};

TEST_P(EachCustomer, PlaysToHisFinalPictureAndBackLeavingNothingBehind) {
    const Customer& c = GetParam();
    startAtHome();
    handOverBy(kPlayButton, "Selection1");
    ASSERT_NO_FATAL_FAILURE(playCustomer(c));
    handOverBy(kFinalNextButton, "Selection1");
    backKey();
    wait(1.1);
    expectOnlyRunningSceneAlive("Home");

    Names road = {"Home", "Selection1"};
    road.insert(road.end(), c.scenes.begin(), c.scenes.end());
    road.insert(road.end(), {"Play17", "Selection1", "Home"});
    EXPECT_EQ(sceneNames(), road);
    expectCleanLog();
}

INSTANTIATE_TEST_SUITE_P(Road, EachCustomer, ::testing::ValuesIn(kCustomers),
                         [](const auto& info) { return std::string(info.param.name); });

// One sitting, the way a child goes round: every customer in turn, leaving
// each final picture by another of its ways out (next, replay, back key).
// Each scene is built anew and reads the store as the last choice left it.
TEST_F(PlayThrough, AllFourCustomersInOneSittingByEveryWayOut) {
    startAtHome();
    handOverBy(kPlayButton, "Selection1");

    ASSERT_NO_FATAL_FAILURE(playCustomer(kCustomers[0]));
    handOverBy(kFinalNextButton, "Selection1");

    ASSERT_NO_FATAL_FAILURE(playCustomer(kCustomers[1]));
    handOverBy(kReplayButton, "Home");
    handOverBy(kPlayButton, "Selection1");

    ASSERT_NO_FATAL_FAILURE(playCustomer(kCustomers[2]));
    backKey();
    wait(1.1);
    expectOnlyRunningSceneAlive("Home");
    handOverBy(kPlayButton, "Selection1");

    ASSERT_NO_FATAL_FAILURE(playCustomer(kCustomers[3]));
    handOverBy(kFinalNextButton, "Selection1");
    expectCleanLog();
}

// Leaving half-way: every scene with a back key, entered for its own
// customer, a tool in hand and moving (its sound looping, its timers and
// particles running), then the back key. Once the fade is over only the
// home scene is left, and the finger that was cut off lifts harmlessly.
TEST_F(PlayThrough, BackKeyMidStrokeLeavesOnlyHome) {
    startAtHome();
    for (const std::string& name : game::sceneNames()) {
        if (name == "SplashScene" || name == "Home") continue;
        SCOPED_TRACE(name);
        const int number = name.rfind("Play", 0) == 0 ? std::stoi(name.substr(4)) : 0;
        engine::store().setInt("final", number >= 1 && number <= 16 ? (number - 1) / 4 : 1);
        runScene(game::createSceneNamed(name));
        frames(1);
        expectOnlyRunningSceneAlive(name);
        wait(2.1);
        // On the first tool of every activity scene: bottle, dryer, trimmer.
        down(120, 100);
        for (int i = 0; i < 20; ++i) {
            frames(1);
            move(200.0f + 10.0f * static_cast<float>(i), 300);
        }
        backKey();
        wait(1.1);
        expectOnlyRunningSceneAlive("Home");
        up(400, 300);
        frames(1);
    }
    expectCleanLog();
}

}  // namespace
