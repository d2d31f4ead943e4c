// The four customers' wash scenes, played the way a child plays them: pick
// up a tool, drag it over the face, watch the layers change, listen.

#include "game/scenes/wash/wash_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
using engine::Rect;
using engine::Vec2;

Vec2 centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

struct Customer {
    const char* scene;
    const char* customerPicture;  // what the player then sees
    const char* lips;             // nullptr: no lips layer
    bool lipsVisible;
    Vec2 lipsAt;
    const char* foamPrefix;
    int parts;
    std::array<const char*, 4> water;
    bool waterFadesIn;  // else hidden at full opacity until it pops up
    std::array<Rect, 4> foam;
    Rect head;
    int rubMoves;     // moves inside the head that finish the foam
    int showerMoves;  // and that rinse it off
    bool selectBeforeSqueeze;
    double squeezeSeconds;
    Vec2 showerHome;
    const char* nextScene;
};

// Failures name the customer's scene rather than dumping the row's bytes.
void PrintTo(const Customer& c, std::ostream* os) { *os << c.scene; }

// The foam parts' rectangles with the parts' middle at `at`, as the game
// reads them; unused parts empty.
std::array<Rect, 4> foam(const char* prefix, int parts, Vec2 at = {320, 548}) {
    std::array<Rect, 4> rects{};
    const auto drawn = scene_tests::drawnRects(prefix, parts, "wash", at);
    std::copy(drawn.begin(), drawn.end(), rects.begin());
    return rects;
}
Rect head(const char* picture) { return scene_tests::drawnRect(picture, "wash"); }

const Customer kCustomers[] = {
    {"Play1",
     "p1_chr_1.png",
     "p1_after_shave_lips.png",
     false,
     {320, 548},
     "p1_shampoo_part_",
     4,
     {"c_water_drop1.png", "c_water_drop2.png", "c_water_drop3.png", "c_water_drop4.png"},
     true,
     foam("p1_shampoo_part_", 4),
     head("p1_beard.png"),
     110,
     118,
     false,
     6.6,
     {320, -52},
     "Play2"},
    {"Play5",
     "p5_chr_2.png",
     nullptr,
     false,
     {},
     "p5_shampoo_part_",
     3,
     {"c_water_drop1.png", "c_water_drop2.png", "c_water_drop3.png", nullptr},
     true,
     foam("p5_shampoo_part_", 3),
     head("p5_beard.png"),
     110,
     118,
     true,
     6.8,
     {320, -52},
     "Play6"},
    {"Play9",
     "p9_chr_3.png",
     "p9_lips.png",
     true,
     {320, 548},
     "p5_shampoo_part_",
     3,
     {"c_water_drop1.png", "c_water_drop2.png", "c_water_drop4.png", nullptr},
     false,
     foam("p5_shampoo_part_", 3, {320, 538}),
     head("p9_beard.png"),
     110,
     118,
     true,
     6.8,
     {320, -52},
     "Play10"},
    {"Play13",
     "p13_chr_4.png",
     "p9_lips.png",
     true,
     {310, 553},
     "p1_shampoo_part_",
     4,
     {"c_water_drop1.png", "c_water_drop2.png", "c_water_drop3.png", "c_water_drop4.png"},
     true,
     foam("p1_shampoo_part_", 4),
     head("p13_beard.png"),
     220,
     235,
     true,
     8.4,
     {320, -2},
     "Play14"},
};

constexpr Vec2 kShampooHome{120, 148};
constexpr Vec2 kTowelHome{520, 128};
// On the shower's hose, above the bottom edge, wherever its home is.
constexpr Vec2 kShowerGrip{320, 100};
constexpr engine::Color3 kGrey{128, 128, 128};
constexpr engine::Color3 kWhite{255, 255, 255};

class WashScene : public scene_tests::ScenePlayTest,
                  public ::testing::WithParamInterface<Customer> {
protected:
    const Customer& c() const { return GetParam(); }

    void start() {
        openOnTheRoad(c().scene);
        wait(2.1);  // the tools arrive home
    }

    Node* foam(int k) const { return node(game::numbered(c().foamPrefix, k + 1)); }
    Node* water(int k) const { return node(c().water[k]); }

    // Moves inside a rectangle, wobbling a little as a finger does.
    void moves(Vec2 p, int count) {
        for (int i = 0; i < count; ++i) move(p.x + static_cast<float>(i % 2), p.y);
    }

    void squeezeShampoo() {
        down(kShampooHome.x, kShampooHome.y);
        move(300, 300);
        move(centre(c().foam[0]).x, centre(c().foam[0]).y);
        up(centre(c().foam[0]).x, centre(c().foam[0]).y);
        wait(c().squeezeSeconds + 0.05);
    }
    void rubFoamIn() {
        const Vec2 head = centre(c().head);
        down(head.x, head.y);
        moves(head, c().rubMoves);
        up(head.x, head.y);
    }
    void rinse() {
        const Vec2 head = centre(c().head);
        down(kShowerGrip.x, kShowerGrip.y);
        moves(head, c().showerMoves);
        up(head.x, head.y);
        wait(0.6);
    }
    void washUpToTowel() {
        squeezeShampoo();
        rubFoamIn();
        wait(0.6);
        rinse();
    }
};

INSTANTIATE_TEST_SUITE_P(Customers, WashScene, ::testing::ValuesIn(kCustomers),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_P(WashScene, OpensWithTheCustomerAndTheToolsComingHome) {
    openOnTheRoad(c().scene);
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
    for (int k = 0; k < c().parts; ++k) {
        EXPECT_EQ(foam(k)->opacity(), 0);
        EXPECT_EQ(water(k)->isVisibleInTree(), c().waterFadesIn);
        EXPECT_EQ(water(k)->opacity(), c().waterFadesIn ? 0 : 255);
    }
    EXPECT_EQ(findByPicture(game::numbered(c().foamPrefix, c().parts + 1)), nullptr);
    // A touch during the opening finds every rectangle still empty, even on
    // the bottle sliding past.
    wait(1.0);
    const Vec2 bottle = node("c_shampoo.png")->position();
    tap(bottle.x, bottle.y);
    wait(2.1);
    EXPECT_EQ(node("c_shampoo.png")->position(), kShampooHome);
    EXPECT_EQ(node("c_shower.png")->position(), c().showerHome);
    EXPECT_EQ(node("c_towel.png")->position(), kTowelHome);
    EXPECT_EQ(node("c_shower.png")->color(), kGrey);
    EXPECT_EQ(node("c_towel.png")->color(), kGrey);
    EXPECT_FALSE(nextButton()->isVisibleInTree());
    EXPECT_EQ(sounds(), std::vector<std::string>{});
}

TEST_P(WashScene, EachStageEndsOnTheMoveThatFinishesIt) {
    start();
    squeezeShampoo();
    const Vec2 head = centre(c().head);

    // Rubbing: one move short leaves the foam short of full and the shower grey.
    down(head.x, head.y);
    moves(head, c().rubMoves - 1);
    const int rubStep = 220 / c().rubMoves;
    EXPECT_EQ(foam(0)->opacity(), (c().rubMoves - 1) * rubStep);
    wait(0.6);
    EXPECT_EQ(node("c_shower.png")->color(), kGrey);
    moves(head, 1);
    for (int k = 0; k < c().parts; ++k) EXPECT_EQ(foam(k)->opacity(), 255);
    EXPECT_TRUE(stars()->isActive());
    up(head.x, head.y);
    wait(0.6);
    EXPECT_EQ(node("c_shower.png")->color(), kWhite);

    // Showering lowers the foam and hides the drops from the first move on.
    down(kShowerGrip.x, kShowerGrip.y);
    EXPECT_TRUE(node("c_shower.png")->children().front()->isVisibleInTree());  // the spray
    moves(head, 1);
    for (Node* drop : allByPicture("c_shampoo_drop.png")) EXPECT_FALSE(drop->isVisibleInTree());
    moves(head, c().showerMoves - 2);
    EXPECT_EQ(foam(0)->opacity(), 255 - (c().showerMoves - 1) * rubStep);
    EXPECT_EQ(node("c_towel.png")->color(), kGrey);
    moves(head, 1);
    for (int k = 0; k < c().parts; ++k) EXPECT_EQ(foam(k)->opacity(), 0);
    EXPECT_FALSE(node("c_shower.png")->children().front()->isVisibleInTree());
    up(head.x, head.y);
    wait(0.6);
    for (int k = 0; k < c().parts; ++k) {
        EXPECT_TRUE(water(k)->isVisibleInTree());
        EXPECT_EQ(water(k)->opacity(), 255);
    }
    EXPECT_EQ(node("c_towel.png")->color(), kWhite);

    // Towelling dries one part in 24 moves, each part on its own.
    down(kTowelHome.x, kTowelHome.y);
    for (int k = 0; k < c().parts; ++k) {
        const Vec2 p = centre(c().foam[k]);
        moves(p, 23);
        EXPECT_EQ(water(k)->opacity(), 25) << "part " << k + 1;
        EXPECT_FALSE(nextButton()->isVisibleInTree());
        moves(p, 1);
        EXPECT_EQ(water(k)->opacity(), 0) << "part " << k + 1;
    }
    EXPECT_TRUE(nextButton()->isVisibleInTree());
    EXPECT_TRUE(stars()->isActive());
    up(kTowelHome.x, kTowelHome.y);
    wait(1.1);
    EXPECT_FALSE(stars()->isActive());
    EXPECT_EQ(node("c_towel.png")->position(), (Vec2{960, 548}));

    std::vector<std::string> expected{"m_select.mp3"};
    if (c().selectBeforeSqueeze) expected.push_back("m_select.mp3");
    expected.insert(expected.end(), c().parts, "m_drop.mp3");
    expected.insert(expected.end(),
                    {"adjust.mp3", "m_select.mp3", "m_comb.mp3 looped", "stop", "adjust.mp3",
                     "m_select.mp3", "m_shower.mp3 looped", "stop", "adjust.mp3", "m_select.mp3"});
    for (int k = 0; k < c().parts; ++k) expected.insert(expected.end(), {"m_towel.mp3", "stop"});
    expected.insert(expected.end(), {"stop", "adjust.mp3"});
    EXPECT_EQ(sounds(), expected);
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"showSlotB"});

    const Vec2 next = nextButton()->worldPosition();
    tap(next.x, next.y);
    EXPECT_EQ(sounds().back(), "m_menuClick.mp3");
    frames(1);
    EXPECT_EQ(sceneNames().back(), c().nextScene);
}

TEST_P(WashScene, NothingButTheShampooAnswersUntilItsDropsHaveFallen) {
    start();
    const Vec2 head = centre(c().head);
    const std::vector<Vec2> lockedPlaces{head, kShowerGrip, kTowelHome};
    for (Vec2 p : lockedPlaces) {
        down(p.x, p.y);
        moves(head, 5);
        up(p.x, p.y);
    }
    EXPECT_EQ(foam(0)->opacity(), 0);
    EXPECT_EQ(node("c_shower.png")->position(), c().showerHome);
    EXPECT_EQ(node("c_towel.png")->position(), kTowelHome);
    EXPECT_EQ(sounds(), std::vector<std::string>{});

    // The bottle touches the first foam region and squeezes on after the finger lifts.
    const Vec2 foam1 = centre(c().foam[0]);
    down(kShampooHome.x, kShampooHome.y);
    move(foam1.x, foam1.y);
    EXPECT_EQ(node("c_shampoo.png")->position(), (Vec2{foam1.x, foam1.y + 30}));
    up(foam1.x, foam1.y);
    wait(1.0);
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"showSlotB"});
    eng().clearEvents();
    for (Vec2 p : std::vector<Vec2>{kShampooHome, head, kShowerGrip, kTowelHome}) {
        down(p.x, p.y);
        moves(head, 5);
        up(p.x, p.y);
    }
    wait(c().squeezeSeconds - 1.1);
    EXPECT_EQ(foam(0)->opacity(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>(c().parts, "m_drop.mp3"));
    EXPECT_EQ(hostMessages(), std::vector<std::string>{});  // sent once, at the very first touch

    wait(0.1);
    EXPECT_EQ(node("c_shampoo.png")->position(), (Vec2{960, 548}));
    EXPECT_EQ(node("c_shampoo.png")->rotation(), 0);
    for (Node* drop : allByPicture("c_shampoo_drop.png")) EXPECT_TRUE(drop->isVisibleInTree());
    EXPECT_EQ(sounds().back(), "adjust.mp3");
    EXPECT_FALSE(node("c_arrow.png")->isVisibleInTree());  // it swings in first
    wait(1.0);
    EXPECT_TRUE(node("c_arrow.png")->isVisibleInTree());

    // Now the head answers, and the arrow gets out of the way.
    down(head.x, head.y);
    EXPECT_EQ(sounds().back(), "m_select.mp3");
    EXPECT_FALSE(node("c_arrow.png")->isVisibleInTree());
}

TEST_P(WashScene, ALiftedBottleGoesHomeWithoutDropsAndPulsesSlowly) {
    start();
    down(kShampooHome.x, kShampooHome.y);
    move(300, 250);
    up(300, 250);
    Node* bottle = node("c_shampoo.png");
    EXPECT_EQ(bottle->position(), kShampooHome);
    EXPECT_EQ(bottle->scale(), 1.0f);
    wait(0.5);
    EXPECT_NEAR(bottle->scale(), 0.9f, 0.001);
    wait(0.5);
    EXPECT_NEAR(bottle->scale(), 1.0f, 0.001);
    wait(2.0);
    EXPECT_EQ(bottle->position(), kShampooHome);
    for (Node* drop : allByPicture("c_shampoo_drop.png")) EXPECT_FALSE(drop->isVisibleInTree());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"m_select.mp3", "stop"}));

    // Picked up again, it squeezes as usual.
    squeezeShampoo();
    for (Node* drop : allByPicture("c_shampoo_drop.png")) EXPECT_TRUE(drop->isVisibleInTree());
}

TEST_P(WashScene, AReleasedToolGoesHomeAndTheStageGoesOnWhereItStopped) {
    start();
    squeezeShampoo();
    rubFoamIn();
    wait(0.6);
    const Vec2 head = centre(c().head);
    down(kShowerGrip.x, kShowerGrip.y);
    moves(head, 20);
    up(head.x, head.y);
    EXPECT_EQ(node("c_shower.png")->position(), c().showerHome);
    EXPECT_FALSE(node("c_shower.png")->children().front()->isVisibleInTree());
    EXPECT_EQ(sounds().back(), "stop");
    const int shown = foam(0)->opacity();
    EXPECT_LT(shown, 255);

    down(kShowerGrip.x, kShowerGrip.y);
    EXPECT_EQ(foam(0)->opacity(), shown);
    moves(head, c().showerMoves - 20);
    EXPECT_EQ(foam(0)->opacity(), 0);
    up(head.x, head.y);
    wait(0.6);

    down(kTowelHome.x, kTowelHome.y);
    moves(centre(c().foam[0]), 10);
    up(300, 200);
    EXPECT_EQ(node("c_towel.png")->position(), kTowelHome);
    down(kTowelHome.x, kTowelHome.y);
    moves(centre(c().foam[0]), 14);
    EXPECT_EQ(water(0)->opacity(), 0);
}

// The towel may be picked up as soon as the shower is done, while the water
// still fades in: what it dries then stays dried.
TEST_P(WashScene, TowellingWhileTheWaterFadesInIsNotUndone) {
    start();
    squeezeShampoo();
    rubFoamIn();
    wait(0.6);
    const Vec2 head = centre(c().head);
    down(kShowerGrip.x, kShowerGrip.y);
    moves(head, c().showerMoves);
    up(head.x, head.y);

    const Vec2 part1 = centre(c().foam[0]);
    down(kTowelHome.x, kTowelHome.y);
    moves(part1, 3);
    wait(0.6);
    EXPECT_EQ(water(0)->opacity(), 225);
    up(part1.x, part1.y);
}

// Only the first and the fourth customers have foam regions that overlap.
class WashTowel : public WashScene {};
INSTANTIATE_TEST_SUITE_P(OverlappingParts, WashTowel,
                         ::testing::Values(kCustomers[0], kCustomers[3]),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_P(WashTowel, APointInTwoPartsDriesBothAndTheStageEndsOnce) {
    start();
    washUpToTowel();
    const Vec2 onlyPart1 = centre(c().foam[0]);
    const Vec2 onlyPart3{300, 300};
    const Vec2 onlyPart4 = centre(c().foam[3]);
    const Vec2 parts2and3{375, 330};

    down(kTowelHome.x, kTowelHome.y);
    moves(onlyPart1, 24);
    moves(onlyPart4, 24);
    moves(parts2and3, 10);
    EXPECT_EQ(water(1)->opacity(), 155);
    EXPECT_EQ(water(2)->opacity(), 155);
    moves(onlyPart3, 14);
    EXPECT_EQ(water(2)->opacity(), 0);

    // Over a dry part the towel passes: nothing is heard, and the part
    // stays dry.
    eng().clearEvents();
    moves(onlyPart1, 1);
    EXPECT_EQ(water(0)->opacity(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{});

    // A stroke over a wet part and a dry one together: the wet part's sound
    // starts once and plays on while the dry part is crossed.
    moves(parts2and3, 13);
    EXPECT_EQ(water(1)->opacity(), 25);
    EXPECT_EQ(water(2)->opacity(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"m_towel.mp3"});

    // The last wet part dries there: the towel leaves the hand and the scene
    // finishes once.
    eng().clearEvents();
    moves(parts2and3, 1);
    EXPECT_EQ(water(1)->opacity(), 0);
    EXPECT_TRUE(nextButton()->isVisibleInTree());
    const std::vector<std::string> finished{"stop", "stop", "adjust.mp3"};
    EXPECT_EQ(sounds(), finished);
    moves(parts2and3, 3);
    EXPECT_EQ(sounds(), finished);
}

}  // namespace
