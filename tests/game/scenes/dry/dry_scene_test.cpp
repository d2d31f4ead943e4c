// The four customers' dry-and-comb scenes, played the way a child plays
// them: blow each tousled region up with the dryer, comb it all away, and
// watch, listen and count the strokes it takes.

#include "game/scenes/dry/dry_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../scene_test_support.h"
#include "engine/geometry.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "game/kit/layout.h"
#include "game/kit/store_keys.h"
#include "game/road/road.h"

namespace {

using engine::Node;
using engine::Vec2;

struct Customer {
    const char* scene;
    const char* customerPicture;  // what the player then sees
    const char* lips;             // nullptr: no lips layer
    bool lipsVisible;
    Vec2 lipsAt;
    const char* hairPrefix;
    int layers;
    int movesToFill;                 // dryer moves inside one region that blow it full
    std::array<Vec2, 4> onlyInside;  // a point inside one region and no other
    Vec2 shared;                     // a point inside region `sharedFirst` and a later one
    int sharedFirst;
    bool airLoopsAddUp;  // letting go of the dryer leaves its air flickering
    const char* nextScene;
};

// Points picked from the drawing table of the hair regions.
constexpr std::array<Vec2, 4> kOnly4{{{620, 400}, {560, 290}, {350, 290}, {350, 390}}};
constexpr std::array<Vec2, 4> kOnly3{{{600, 400}, {600, 280}, {400, 400}, {}}};

// Test names and failure messages name the customer's scene.
void PrintTo(const Customer& c, std::ostream* os) { *os << c.scene; }

const Customer kCustomers[] = {
    {"Play2",
     "p1_chr_1.png",
     "p1_after_shave_lips.png",
     false,
     {320, 548},
     "p2_comb_hair_",
     4,
     40,
     kOnly4,
     {445, 333},
     1,
     false,
     "Play3"},
    {"Play6",
     "p5_chr_2.png",
     nullptr,
     false,
     {},
     "p6_comb_hair_",
     4,
     40,
     kOnly4,
     {445, 333},
     1,
     false,
     "Play7"},
    {"Play10",
     "p9_chr_3.png",
     "p9_lips.png",
     true,
     {320, 548},
     "p10_comb_hair_",
     3,
     44,
     kOnly3,
     {480, 400},
     0,
     true,
     "Play11"},
    {"Play14",
     "p13_chr_4.png",
     "p9_lips.png",
     true,
     {320, 553},
     "p14_comb_hair_",
     4,
     44,
     kOnly4,
     {445, 333},
     1,
     true,
     "Play15"},
};

// On the part of the dryer that shows above the bottom edge.
constexpr Vec2 kDryerGrip{70, 20};
constexpr Vec2 kCombHome{420, 128};
constexpr Vec2 kOnHead{345, 440};
constexpr int kCombMoves = 118;  // 255 - 2 * 118 = 19
constexpr engine::Color3 kGrey{128, 128, 128};
constexpr engine::Color3 kWhite{255, 255, 255};

class DryScene : public scene_tests::ScenePlayTest, public ::testing::WithParamInterface<Customer> {
protected:
    const Customer& c() const { return GetParam(); }

    void build() { openOnTheRoad(c().scene); }
    void start() {
        build();
        wait(2.0);  // both tools arrive home
        frames(1);
    }

    Node* hair(int k) const { return node(game::numbered(c().hairPrefix, k + 1)); }
    Node* dryer() const { return node("c_dryer.png"); }
    Node* comb() const { return node("c_comb.png"); }
    Node* air() const { return dryer()->children().front().get(); }
    std::vector<int> hairOpacities() const {
        std::vector<int> out;
        for (int k = 0; k < c().layers; ++k) out.push_back(hair(k)->opacity());
        return out;
    }

    // Moves at one place, wobbling a little as a finger does; the last one
    // lands on the point itself.
    void moves(Vec2 p, int count) {
        for (int i = 0; i < count; ++i) move(p.x + static_cast<float>((count - 1 - i) % 2), p.y);
    }

    void dryAll() {
        down(kDryerGrip.x, kDryerGrip.y);
        for (int k = 0; k < c().layers; ++k) moves(c().onlyInside[k], c().movesToFill);
        up(300, 300);
        wait(0.6);  // the comb has turned white
    }
};

INSTANTIATE_TEST_SUITE_P(Customers, DryScene, ::testing::ValuesIn(kCustomers),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_P(DryScene, OpensWithTheCustomerAndTheToolsComingHome) {
    build();
    frames(1);
    EXPECT_TRUE(node(c().customerPicture)->isVisibleInTree());
    if (c().lips) {
        Node* lips = node(c().lips);
        EXPECT_EQ(lips->isVisibleInTree(), c().lipsVisible);
        EXPECT_EQ(lips->position(), c().lipsAt);
    } else {
        EXPECT_EQ(findByPicture("p1_after_shave_lips.png"), nullptr);
        EXPECT_EQ(findByPicture("p9_lips.png"), nullptr);
    }
    EXPECT_EQ(hairOpacities(), std::vector<int>(c().layers, 0));
    EXPECT_EQ(findByPicture(game::numbered(c().hairPrefix, c().layers + 1)), nullptr);
    EXPECT_FALSE(air()->isVisibleInTree());

    // Nothing can be picked up on the way in, not even the dryer sliding past,
    // nor at the origin, where the rectangles wait until the tools are home.
    tap(0, 0);
    wait(1.5);
    const Vec2 passing = dryer()->position();
    down(passing.x, 20);
    moves(c().onlyInside[0], 3);
    up(passing.x, 20);
    wait(0.6);
    EXPECT_EQ(dryer()->position(), (Vec2{70, -2}));
    EXPECT_EQ(comb()->position(), kCombHome);
    EXPECT_EQ(comb()->color(), kGrey);
    EXPECT_EQ(hairOpacities(), std::vector<int>(c().layers, 0));
    EXPECT_FALSE(air()->isVisibleInTree());
    EXPECT_FALSE(nextButton()->isVisibleInTree());
    EXPECT_EQ(sounds(), std::vector<std::string>{});
    EXPECT_EQ(hostMessages(), std::vector<std::string>{});
}

TEST_P(DryScene, EachRegionFillsAloneOnTheMoveThatBlowsItFull) {
    start();
    const int step = 5;
    for (int k = 0; k < c().layers; ++k) {
        down(kDryerGrip.x, kDryerGrip.y);
        EXPECT_TRUE(air()->isVisibleInTree());
        moves(c().onlyInside[k], c().movesToFill - 1);
        EXPECT_EQ(dryer()->position(), (c().onlyInside[k] + Vec2{-70, -160}));
        std::vector<int> expected(c().layers, 0);
        for (int j = 0; j < k; ++j) expected[j] = 255;
        expected[k] = (c().movesToFill - 1) * step;
        EXPECT_EQ(hairOpacities(), expected) << "region " << k + 1;
        moves(c().onlyInside[k], 1);
        expected[k] = 255;
        EXPECT_EQ(hairOpacities(), expected) << "region " << k + 1;
        if (k + 1 < c().layers) {
            EXPECT_FALSE(stars()->isActive());
            up(300, 300);
            EXPECT_EQ(dryer()->position(), (Vec2{70, -2}));
            EXPECT_FALSE(air()->isVisibleInTree());
        }
    }
    // The last full region finishes the dryer: it leaves with its air still
    // blowing, and the comb wakes up.
    EXPECT_TRUE(stars()->isActive());
    up(300, 300);
    EXPECT_EQ(comb()->color(), kGrey);
    wait(1.05);
    EXPECT_EQ(dryer()->position(), (Vec2{960, 148}));
    EXPECT_TRUE(air()->isVisibleInTree());
    EXPECT_EQ(comb()->color(), kWhite);
    EXPECT_FALSE(stars()->isActive());
    EXPECT_FALSE(nextButton()->isVisibleInTree());

    std::vector<std::string> expected;
    for (int k = 0; k < c().layers; ++k) {
        expected.insert(expected.end(), {"m_select.mp3", "m_air_blower.mp3 looped"});
        if (k + 1 < c().layers) expected.push_back("stop");
    }
    expected.insert(expected.end(), {"stop", "adjust.mp3"});
    EXPECT_EQ(sounds(), expected);

    // The dryer is gone for good.
    down(kDryerGrip.x, kDryerGrip.y);
    up(kDryerGrip.x, kDryerGrip.y);
    EXPECT_EQ(sounds().back(), "adjust.mp3");
}

TEST_P(DryScene, APointInTwoRegionsBlowsBothAndFinishesTheDryerOnce) {
    start();
    down(kDryerGrip.x, kDryerGrip.y);
    for (int k = 0; k < c().layers; ++k) {
        const int short1 = k == c().sharedFirst ? 1 : 0;
        moves(c().onlyInside[k], c().movesToFill - short1);
    }
    EXPECT_FALSE(stars()->isActive());
    moves(c().shared, 1);
    EXPECT_EQ(hairOpacities(), std::vector<int>(c().layers, 255));
    up(300, 300);
    const std::vector<std::string> heard = sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "adjust.mp3"), 1);
}

TEST_P(DryScene, CombingSmoothsEveryLayerTogetherAndShowsTheNextButton) {
    start();
    dryAll();
    eng().clearEvents();

    down(kCombHome.x, kCombHome.y);
    moves({600, 800}, 5);  // off the head: the comb follows, the hair stays
    EXPECT_EQ(comb()->position(), (Vec2{600, 820}));
    EXPECT_EQ(hairOpacities(), std::vector<int>(c().layers, 255));
    moves(kOnHead, kCombMoves - 1);
    EXPECT_EQ(hairOpacities(), std::vector<int>(c().layers, 255 - 2 * (kCombMoves - 1)));
    EXPECT_FALSE(nextButton()->isVisibleInTree());
    moves(kOnHead, 1);
    EXPECT_EQ(hairOpacities(), std::vector<int>(c().layers, 0));
    EXPECT_TRUE(nextButton()->isVisibleInTree());
    EXPECT_TRUE(stars()->isActive());
    up(kOnHead.x, kOnHead.y);
    wait(1.05);
    EXPECT_EQ(comb()->position(), (Vec2{960, 548}));
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"m_select.mp3", "m_comb1.mp3", "stop", "adjust.mp3"}));

    const Vec2 next = nextButton()->worldPosition();
    tap(next.x, next.y);
    EXPECT_EQ(sounds().back(), "m_menuClick.mp3");
    frames(1);
    EXPECT_EQ(sceneNames().back(), c().nextScene);
}

TEST_P(DryScene, TheCombStrokeSoundPlaysOncePerPickUp) {
    start();
    dryAll();
    eng().clearEvents();
    for (int stroke = 0; stroke < 2; ++stroke) {
        down(kCombHome.x, kCombHome.y);
        moves(kOnHead, 10);
        up(kOnHead.x, kOnHead.y);
        EXPECT_EQ(comb()->position(), kCombHome);
    }
    EXPECT_EQ(hairOpacities(), std::vector<int>(c().layers, 255 - 2 * 20));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"m_select.mp3", "m_comb1.mp3", "stop",
                                                  "m_select.mp3", "m_comb1.mp3", "stop"}));
}

TEST_P(DryScene, TheCombStaysLockedUntilEveryRegionIsFull) {
    start();
    down(kDryerGrip.x, kDryerGrip.y);
    for (int k = 0; k + 1 < c().layers; ++k) moves(c().onlyInside[k], c().movesToFill);
    up(300, 300);
    eng().clearEvents();

    down(kCombHome.x, kCombHome.y);
    moves(kOnHead, 20);
    up(kOnHead.x, kOnHead.y);
    EXPECT_EQ(comb()->position(), kCombHome);
    EXPECT_EQ(comb()->color(), kGrey);
    EXPECT_EQ(hair(0)->opacity(), 255);
    EXPECT_EQ(hair(c().layers - 1)->opacity(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{});
}

// The shortest time, in frames, that the air shows one picture over the
// next `frameCount` frames. The hold that is running when counting starts
// is left out.
int shortestAirHold(Node* air, int frameCount, const std::function<void()>& nextFrame) {
    std::string shown = air->picture();
    int shortest = 1 << 30;
    int held = 0;
    int changes = 0;
    for (int i = 0; i < frameCount; ++i) {
        nextFrame();
        ++held;
        if (air->picture() == shown) continue;
        if (++changes > 1) shortest = std::min(shortest, held);
        shown = air->picture();
        held = 0;
    }
    return shortest;
}

TEST_P(DryScene, LettingGoOfTheDryerMayLeaveItsAirFlickering) {
    start();
    // Three pick-ups a quarter of a second apart: where letting go leaves
    // each flicker running, the three run out of step and the air changes
    // more often than every 0.2 s (two alone would take turns).
    for (int pick = 0; pick < 3; ++pick) {
        down(kDryerGrip.x, kDryerGrip.y);
        wait(0.1);
        up(kDryerGrip.x, kDryerGrip.y);
        EXPECT_FALSE(air()->isVisibleInTree());
        if (pick == 2) break;
        wait(0.15);
    }
    // Hidden, the air flickers on or stands still.
    const std::string before = air()->picture();
    bool changedWhileHidden = false;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        changedWhileHidden = changedWhileHidden || air()->picture() != before;
    }
    EXPECT_EQ(changedWhileHidden, c().airLoopsAddUp);

    wait(0.05);
    down(kDryerGrip.x, kDryerGrip.y);
    wait(0.5);
    const int shortest = shortestAirHold(air(), 72, [this] { frames(1); });
    if (c().airLoopsAddUp) {
        EXPECT_LT(shortest, 12);
    } else {
        EXPECT_EQ(shortest, 12);
    }
}

}  // namespace
