/*
 * Plays the customer selection by touch and key and follows one choice from the tap to the
 * hand-over. The first tap hides the other customers and enlarges the chosen one; two seconds
 * later his index is stored as "final" and the fade to his first scene begins. The tests tie those
 * steps to the engine's clock and to the order of the recorded calls. They also cover taps beside
 * the customers and a back key pressed before the hand-over is due.
 */
#include "game/menus/customer_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/kit/scene_map.h"
#include "menus_test_support.h"
#include "support/headless_fixture.h"

namespace {

using menus_tests::layerOf;
using Names = std::vector<std::string>;

// The index here is the customer's index everywhere in these tests, including the value stored as
// "final".
constexpr engine::Vec2 kCustomerPos[4] = {{190, 898}, {450, 808}, {190, 598}, {450, 508}};
// Each customer takes four scenes, so customer i starts at number 1 + 4 * i; for i = 2 that is
// Play9.
constexpr const char* kWashScene[4] = {"Play1", "Play5", "Play9", "Play13"};

class Selection1Test : public testing_support::HeadlessTest {
protected:
    game::Selection1* start() {
        runScene(game::Selection1::createScene());
        frames(1);
        eng().clearEvents();
        return layerOf<game::Selection1>(running());
    }
    bool inSceneMap(const std::string& name) const {
        const auto names = game::sceneNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(Selection1Test, BuiltWithFourPulsingCustomersAndNoneChosen) {
    game::Selection1* selection = start();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->background->picture(), "s1_bg.jpg");
    EXPECT_EQ(selection->titleText->position(), (engine::Vec2{230, 338}));
    EXPECT_TRUE(hostMessages().empty());
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* customer = selection->customerButtons[i];
        EXPECT_EQ(customer->picture(), "s1_btn_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(customer->position(), kCustomerPos[i]);
        EXPECT_EQ(customer->z(), 1);
        EXPECT_TRUE(customer->isVisible());
        // The taps below aim at these centres, so they rely on each rectangle covering its own.
        EXPECT_TRUE(selection->customerRects[i].contains(kCustomerPos[i]));
    }
    EXPECT_FALSE(selection->customerChosen);
    wait(0.3);
    EXPECT_NEAR(selection->customerButtons[0]->scale(), 0.9f, 0.01);
    EXPECT_FALSE(selection->exitDialog.menu->isVisibleInTree());
}

TEST_F(Selection1Test, ATouchOutsideTheCustomersDoesNothing) {
    game::Selection1* selection = start();
    for (engine::Vec2 p :
         {engine::Vec2{600, 100}, engine::Vec2{320, 1050}, engine::Vec2{20, 700}}) {
        tap(p.x, p.y);
    }
    // Longer than the two seconds to a hand-over, so a choice made by mistake would have reached
    // the store by now.
    wait(2.5);
    EXPECT_FALSE(selection->customerChosen);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(countEvents("store"), 0);
    for (engine::Sprite* customer : selection->customerButtons) EXPECT_TRUE(customer->isVisible());
}

class CustomerChoiceTest : public Selection1Test, public ::testing::WithParamInterface<int> {};

TEST_P(CustomerChoiceTest, TheFirstTouchChoosesAndTwoSecondsLaterHandsOver) {
    const int chosen = GetParam();
    game::Selection1* selection = start();
    wait(0.15);  // the pulse is half-way: the enlargement does not depend on it
    const double touchedAt = eng().time();
    tap(kCustomerPos[chosen].x, kCustomerPos[chosen].y);
    // Wraps round, so that customer 3 is followed by customer 0 and the second tap always aims at
    // somebody else.
    const int other = (chosen + 1) % 4;
    tap(kCustomerPos[other].x, kCustomerPos[other].y);

    EXPECT_EQ(effectsPlayed(), Names{"m_select.mp3"}) << "the second touch chooses nothing";
    EXPECT_EQ(selection->chosenCustomer, chosen);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(selection->customerButtons[i]->isVisible(), i == chosen) << i;
    }

    wait(1.0);
    engine::Sprite* picture = selection->customerButtons[chosen];
    // Place and size are the same for all four, wherever the customer stood before.
    EXPECT_EQ(picture->position(), (engine::Vec2{320, 698}));
    EXPECT_FLOAT_EQ(picture->scale(), 1.8f);

    // Counted from the touch and not from the last wait, so rounding to whole frames does not add
    // up. About 0.95 s are left here, and the next wait crosses the two-second mark.
    wait(touchedAt + 1.95 - eng().time());
    EXPECT_EQ(countEvents("store"), 0) << "nothing is stored before the two seconds";
    EXPECT_TRUE(hostMessages().empty());

    wait(0.1);
    const auto* stored = menus_tests::firstEvent(eng(), "store", "final");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->value, chosen);
    // The tolerance is one and a half frames at 60 a second, or 0.025 s.
    EXPECT_NEAR(stored->t, touchedAt + 2.0, 1.5 / 60);
    EXPECT_EQ(hostMessages(), (Names{"showSlot2", "hideSlotB"}));
    // The default of -1 is no customer's index, so a missing value cannot pass for customer 0.
    EXPECT_EQ(engine::store().getInt("final", -1), chosen);

    const std::string wash = kWashScene[chosen];
    if (inSceneMap(wash)) {
        const int fade = menus_tests::indexOf(eng(), "scene", wash);
        ASSERT_GE(fade, 0) << wash;
        EXPECT_LT(menus_tests::indexOf(eng(), "store", "final"), fade)
            << "stored before the wash scene is built";
        EXPECT_DOUBLE_EQ(eng().events()[fade].fade, 1.0);
    } else {
        // Until that scene exists the player stays in the selection.
        EXPECT_EQ(running()->name, "Selection1");
    }
}

INSTANTIATE_TEST_SUITE_P(Customers, CustomerChoiceTest, ::testing::Values(0, 1, 2, 3));

TEST_F(Selection1Test, BackKeyFadesHomeWithoutFreezing) {
    game::Selection1* selection = start();
    backKey();
    backKey();
    EXPECT_EQ(sceneNames(), Names{"Home"});
    EXPECT_EQ(countEvents("effect", "m_click.mp3"), 1);
    // Read once the fade has begun, so a change afterwards proves that the pulse outlives the key
    // press.
    const float scale = selection->customerButtons[2]->scale();
    frames(10);
    EXPECT_NE(selection->customerButtons[2]->scale(), scale) << "they keep pulsing while fading";
}

TEST_F(Selection1Test, AHandOverDuringTheBackKeyFadeDoesNotPullThePlayerOn) {
    start();
    tap(kCustomerPos[1].x, kCustomerPos[1].y);
    // The hand-over is due at 2.0 s. The key at 1.5 s starts a fade of one second, so the
    // hand-over falls in the middle of it, and the second wait runs past both.
    wait(1.5);
    backKey();
    wait(1.5);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->name, "Home");
    EXPECT_EQ(sceneNames(), Names{"Home"});
}

}  // namespace
