// The four customers' beard-style scenes, played the way a child plays
// them: page through the strip with the arrows, often too fast, and tap the
// beard in view to put it on.

#include "game/scenes/style/style_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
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
    const char* customerPicture;
    const char* lips;  // nullptr: no lips layer
    bool lipsVisible;
    const char* stylePrefix;
    int styles;
    bool nextShownAtStart;
};

// Test names and failure messages name the customer's scene.
void PrintTo(const Customer& c, std::ostream* os) { *os << c.scene; }

const Customer kCustomers[] = {
    {"Play4", "p1_chr_1.png", "p1_after_shave_lips.png", false, "p1_b", 16, false},
    {"Play8", "p5_chr_2.png", nullptr, false, "p5_b", 15, true},
    {"Play12", "p9_chr_3.png", "p9_lips.png", true, "p9_b", 16, true},
    {"Play16", "p13_chr_4.png", "p9_lips.png", true, "p9_b", 16, true},
};

constexpr Vec2 kLeftArrow{120, 138};
constexpr Vec2 kRightArrow{520, 138};
constexpr Vec2 kStripCentre{320, 178};
// On the chin band of the beard in view, inside its tap rectangle.
constexpr Vec2 kOnStrip{320, 100};
constexpr int kNoId = -1;

// What every beard-style test does with the scene; the customer comes from
// the test's parameter.
class StylePlay : public scene_tests::ScenePlayTest {
protected:
    virtual const Customer& c() const = 0;

    void start() {
        openOnTheRoad(c().scene);
        frames(1);
    }

    // Style i in the strip (the applied beard may show the same picture, on
    // the face).
    Node* inStrip(int i) const {
        for (Node* n : allByPicture(game::numbered(c().stylePrefix, i))) {
            if (n->position().y == kStripCentre.y) return n;
        }
        ADD_FAILURE() << "style " << i << " is not in the strip";
        return nullptr;
    }
    // The styles that can be seen in the strip.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int i = 1; i <= c().styles; ++i) {
            if (inStrip(i)->isVisibleInTree()) out.push_back(i);
        }
        return out;
    }
    Node* appliedBeard() const {
        for (int i = 1; i <= c().styles; ++i) {
            for (Node* n : allByPicture(game::numbered(c().stylePrefix, i))) {
                if (n->position() == Vec2{320, 548}) return n;
            }
        }
        ADD_FAILURE() << "no beard on the face";
        return nullptr;
    }
    Node* arrow(Vec2 at) const {
        for (const char* picture : {"c_left.png", "c_right.png"}) {
            Node* n = findByPicture(picture);
            if (n && n->position() == at) return n;
        }
        ADD_FAILURE() << "no arrow there";
        return nullptr;
    }
    bool leftShown() const { return arrow(kLeftArrow)->isVisibleInTree(); }
    bool rightShown() const { return arrow(kRightArrow)->isVisibleInTree(); }
    int storedId() { return eng().store().getInt(game::kIdKey, kNoId); }

    void right() { tap(kRightArrow.x, kRightArrow.y); }
    void left() { tap(kLeftArrow.x, kLeftArrow.y); }
    // Pages right from style 1, one settled step at a time.
    void goTo(int style) {
        for (int i = 1; i < style; ++i) {
            right();
            wait(1.05);
        }
        ASSERT_EQ(shown(), std::vector<int>{style});
    }
    int heard(const std::string& effect) const { return countEvents("effect", effect); }
};

class StyleScene : public StylePlay, public ::testing::WithParamInterface<Customer> {
protected:
    const Customer& c() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Customers, StyleScene, ::testing::ValuesIn(kCustomers),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_P(StyleScene, OpensOnTheFirstStyleWithOnlyTheRightArrow) {
    start();
    EXPECT_TRUE(node(c().customerPicture)->isVisibleInTree());
    if (c().lips) {
        EXPECT_EQ(node(c().lips)->isVisibleInTree(), c().lipsVisible);
    } else {
        EXPECT_EQ(findByPicture("p1_after_shave_lips.png"), nullptr);
        EXPECT_EQ(findByPicture("p9_lips.png"), nullptr);
    }
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(inStrip(1)->position(), kStripCentre);
    for (int i = 2; i <= c().styles; ++i) EXPECT_EQ(inStrip(i)->position(), (Vec2{-960, 178}));
    EXPECT_EQ(findByPicture(game::numbered(c().stylePrefix, c().styles + 1)), nullptr);
    EXPECT_FALSE(leftShown());
    EXPECT_TRUE(rightShown());
    EXPECT_FALSE(appliedBeard()->isVisibleInTree());
    EXPECT_EQ(nextButton()->isVisibleInTree(), c().nextShownAtStart);
    EXPECT_EQ(storedId(), kNoId);
}

// Arrow presses, some too quick: where the strip comes to rest.
struct Press {
    bool toRight;
    double after;  // seconds after the previous press
};
struct TimingCase {
    const char* name;
    int from;
    std::vector<Press> presses;
    int restsOn;
};

void PrintTo(const TimingCase& t, std::ostream* os) { *os << t.name; }

const TimingCase kTimings[] = {
    {"ThreeQuickPressesFromTheFirst", 1, {{true, 0}, {true, 0.1}, {true, 0.2}}, 2},
    {"SecondPressTooSoonFromEight", 8, {{true, 0}, {true, 0.6}}, 9},
    {"QuickStepFromNine", 9, {{true, 0}, {true, 0.6}}, 11},
    {"NotThatQuickFromNine", 9, {{true, 0}, {true, 0.4}}, 10},
    {"QuickStepFromEleven", 11, {{true, 0}, {true, 0.6}}, 13},
    {"SecondPressTooSoonFromTen", 10, {{true, 0}, {true, 0.6}}, 11},
    {"LeftStepsAlwaysRest", 11, {{false, 0}, {false, 0.6}}, 10},
    {"BackAfterTheQuickStep", 9, {{true, 0}, {false, 0.6}}, 9},
    {"SettledPressesEachStep", 3, {{true, 0}, {true, 1.05}, {false, 1.05}}, 4},
};

class StyleTiming : public StylePlay,
                    public ::testing::WithParamInterface<std::tuple<Customer, TimingCase>> {
protected:
    const Customer& c() const override { return std::get<0>(GetParam()); }
    const TimingCase& t() const { return std::get<1>(GetParam()); }
};

// Every customer with every timing case: the rules are the same for all.
INSTANTIATE_TEST_SUITE_P(Customers, StyleTiming,
                         ::testing::Combine(::testing::ValuesIn(kCustomers),
                                            ::testing::ValuesIn(kTimings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).scene) +
                                    std::get<1>(info.param).name;
                         });

TEST_P(StyleTiming, ArrowsTakeTheNextPressOnlyWhenTheStepIsOver) {
    start();
    goTo(t().from);
    const int clicksBefore = heard("m_menuClick.mp3");
    for (const Press& p : t().presses) {
        wait(p.after);
        p.toRight ? right() : left();
    }
    // Every press clicks, taken or not.
    EXPECT_EQ(heard("m_menuClick.mp3") - clicksBefore, static_cast<int>(t().presses.size()));
    wait(1.1);
    EXPECT_EQ(shown(), std::vector<int>{t().restsOn});
    EXPECT_EQ(inStrip(t().restsOn)->position(), kStripCentre);
}

TEST_P(StyleScene, TheStripEndsAtItsLastStyleBothWays) {
    start();
    goTo(c().styles);
    EXPECT_FALSE(rightShown());
    EXPECT_TRUE(leftShown());
    right();  // on the hidden arrow: nothing
    wait(1.1);
    EXPECT_EQ(shown(), std::vector<int>{c().styles});

    left();
    EXPECT_TRUE(rightShown());
    wait(1.05);
    EXPECT_EQ(shown(), std::vector<int>{c().styles - 1});
    EXPECT_EQ(inStrip(c().styles)->position(), (Vec2{-960, 178}));

    for (int i = c().styles - 1; i > 1; --i) {
        left();
        wait(1.05);
    }
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_FALSE(leftShown());
    EXPECT_TRUE(rightShown());
    EXPECT_EQ(inStrip(2)->position(), (Vec2{-960, 178}));
}

TEST_P(StyleScene, ATapPutsTheStyleInViewOnTheFaceOnce) {
    start();
    goTo(5);
    eng().clearEvents();
    tap(100, 600);  // beside the strip: nothing
    tap(0, 0);      // nor where the rectangles of styles never shown lie
    EXPECT_EQ(storedId(), kNoId);
    EXPECT_FALSE(stars()->isActive());

    tap(kOnStrip.x, kOnStrip.y);
    EXPECT_EQ(storedId(), 5);
    EXPECT_TRUE(appliedBeard()->isVisibleInTree());
    EXPECT_EQ(appliedBeard()->picture(), game::numbered(c().stylePrefix, 5));
    EXPECT_TRUE(nextButton()->isVisibleInTree());
    EXPECT_TRUE(stars()->isActive());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"m_adjust.mp3"});
    wait(1.05);
    EXPECT_FALSE(stars()->isActive());

    // Once is enough until an arrow is pressed, even a press that is refused.
    tap(kOnStrip.x, kOnStrip.y);
    EXPECT_EQ(heard("m_adjust.mp3"), 1);
    right();  // taken: style 6 arrives
    tap(kOnStrip.x, kOnStrip.y);
    EXPECT_EQ(storedId(), 6);
    right();  // refused while 6 is on its way, yet it lets the next tap apply
    tap(kOnStrip.x, kOnStrip.y);
    EXPECT_EQ(heard("m_adjust.mp3"), 3);
    wait(1.05);
    EXPECT_EQ(shown(), std::vector<int>{6});
    for (int i = 6; i < 12; ++i) {
        right();
        wait(1.05);
    }
    tap(kOnStrip.x, kOnStrip.y);
    EXPECT_EQ(storedId(), 12);
    EXPECT_EQ(appliedBeard()->picture(), game::numbered(c().stylePrefix, 12));
}

TEST_P(StyleScene, ATapDuringAStepPutsOnTheArrivingStyle) {
    start();
    goTo(3);
    right();
    wait(0.2);
    tap(kOnStrip.x, kOnStrip.y);
    EXPECT_EQ(storedId(), 4);
    EXPECT_EQ(appliedBeard()->picture(), game::numbered(c().stylePrefix, 4));
    wait(1.05);
    EXPECT_EQ(shown(), std::vector<int>{4});
}

TEST_P(StyleScene, TheNextButtonLeadsToTheFinalPicture) {
    eng().store().setInt(game::kIdKey, 7);  // chosen in an earlier play-through
    start();
    if (!c().nextShownAtStart) {
        EXPECT_FALSE(nextButton()->isVisibleInTree());
        tap(kOnStrip.x, kOnStrip.y);
        EXPECT_TRUE(nextButton()->isVisibleInTree());
    }
    const Vec2 next = nextButton()->worldPosition();
    tap(next.x, next.y);
    EXPECT_EQ(heard("m_menuClick.mp3"), 1);
    frames(1);
    EXPECT_EQ(sceneNames().back(), "Play17");
    EXPECT_EQ(storedId(), c().nextShownAtStart ? 7 : 1);
}

}  // namespace
