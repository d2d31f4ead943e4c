/*
 * Checks the closing scene, which rebuilds the finished customer from two stored numbers: "final"
 * picks the customer and "id" the beard style. The tests write both before the scene is created,
 * then look at its pictures, its drawing order and the lines it logs for values that fit nothing.
 * The rest covers the opening sounds and stars and the ways out: next leads to the selection,
 * while replay and the back key lead home. In none of the ways home does the scene freeze.
 */
#include "game/menus/final_picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/menus/customer_selection.h"
#include "menus_test_support.h"
#include "support/headless_fixture.h"

namespace {

using menus_tests::layerOf;
using Names = std::vector<std::string>;

class Play17Test : public testing_support::HeadlessTest {
protected:
    game::Play17* start(int final, int id) {
        // Both values must be in place before createScene. The record is cleared in between, so it
        // holds the scene's own opening calls but not these two writes.
        engine::store().setInt("final", final);
        engine::store().setInt("id", id);
        eng().clearEvents();
        runScene(game::Play17::createScene());
        frames(1);  // a scene run over another one comes in at the end of a frame
        return layerOf<game::Play17>(running());
    }
    int logLinesContaining(const std::string& text) const {
        int n = 0;
        // Adds 1 for each line that holds the text, however often the text occurs in that line.
        for (const std::string& line : logLines()) n += line.find(text) != std::string::npos;
        return n;
    }
};

// One stored pair and what the scene must make of it.
struct ResultCase {
    int final;
    int id;
    std::string customer;  // picture
    bool lips;
    std::string beard;  // picture, empty for none
};

TEST_F(Play17Test, ShowsTheChosenCustomerWithHisBeard) {
    // The beard's prefix follows the customer: p1 for 0, p5 for 1 and p9 for both 2 and 3. The
    // sets differ in length, so style 16 exists for customers 0 and 2 but not for customer 1. An
    // unknown customer becomes the first one and keeps the stored style, so {4, 3} shows
    // p1_b3.png.
    const ResultCase cases[] = {
        {0, 1, "p17_chr_1.png", false, "p1_b1.png"},
        {0, 16, "p17_chr_1.png", false, "p1_b16.png"},
        {1, 7, "p17_chr_2.png", false, "p5_b7.png"},
        {1, 15, "p17_chr_2.png", false, "p5_b15.png"},
        {2, 16, "p17_chr_3.png", true, "p9_b16.png"},
        {3, 3, "p17_chr_4.png", true, "p9_b3.png"},
        // No style of his set: shown without a beard.
        {1, 16, "p17_chr_2.png", false, ""},
        {0, 0, "p17_chr_1.png", false, ""},
        {3, -2, "p17_chr_4.png", true, ""},
        {2, 17, "p17_chr_3.png", true, ""},
        {0, INT_MAX, "p17_chr_1.png", false, ""},
        // A store holding no customer: the first customer, never an empty mirror.
        {4, 3, "p17_chr_1.png", false, "p1_b3.png"},
        {99, 0, "p17_chr_1.png", false, ""},
        {INT_MAX, 3, "p17_chr_1.png", false, "p1_b3.png"},
        {-1, 3, "p17_chr_1.png", false, "p1_b3.png"},
    };
    for (const ResultCase& c : cases) {
        const std::string label =
            "final " + std::to_string(c.final) + " id " + std::to_string(c.id);
        game::Play17* scene = start(c.final, c.id);
        ASSERT_NE(scene, nullptr) << label;
        ASSERT_NE(scene->customer, nullptr) << label;
        // Cuts the four characters of ".png", so "p17_chr_2.png" gives "p17_chr_2", the stem of
        // his eye and eyebrow pictures.
        const std::string chr = c.customer.substr(0, c.customer.size() - 4);
        EXPECT_EQ(scene->customer->picture(), c.customer) << label;
        EXPECT_EQ(scene->eyesOpen->picture(), chr + "_eyes_open.png") << label;
        EXPECT_EQ(scene->eyesClosed->picture(), chr + "_eyes_close.png") << label;
        EXPECT_EQ(scene->eyebrows->picture(), chr + "_eyebrows.png") << label;
        EXPECT_EQ(scene->afterShaveLips->isVisible(), c.lips) << label;
        EXPECT_EQ(logLinesContaining("cannot load"), 0) << label;
        if (c.beard.empty()) {
            // No beard means no node at all, not a hidden one, so code using appliedBeard has to
            // expect a null pointer.
            EXPECT_EQ(scene->appliedBeard, nullptr) << label;
        } else {
            ASSERT_NE(scene->appliedBeard, nullptr) << label;
            EXPECT_EQ(scene->appliedBeard->picture(), c.beard) << label;
            EXPECT_TRUE(scene->appliedBeard->isVisibleInTree()) << label;
        }
        const bool customerKnown = c.final >= 0 && c.final <= 3;
        // The two messages are independent and each may come only once per scene: {99, 0} logs
        // both, {4, 3} only the one about the customer.
        EXPECT_EQ(logLinesContaining("no beard style"), c.beard.empty() ? 1 : 0) << label;
        EXPECT_EQ(logLinesContaining("no customer's"), customerKnown ? 0 : 1) << label;
    }
}

TEST_F(Play17Test, DrawingOrderOfThePictures) {
    game::Play17* scene = start(1, 7);
    Names order;
    for (engine::Node* node : scene->childrenInDrawOrder()) order.push_back(node->picture());
    // The list holds children whether visible or not. That is why the lips appear for customer 1,
    // who does not show them, and why both eye pictures are present.
    const Names expected{"bg.jpg",
                         "p17_chr_2.png",
                         "p17_chr_2_eyebrows.png",
                         "p9_lips.png",
                         "p5_b7.png",
                         "c_board.png",
                         "p17_text.png",
                         "c_light.png",
                         "p17_chr_2_eyes_open.png",
                         "p17_chr_2_eyes_close.png",
                         "c_star.png"};
    // Must stop the test, as the range below would run past the end of a shorter list.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(Names(order.begin(), order.begin() + expected.size()), expected);
    EXPECT_EQ(scene->resultText->position(), (engine::Vec2{270, 98}));
    EXPECT_EQ(scene->starBurst->position(), (engine::Vec2{320, 498}));
    EXPECT_EQ(scene->nextButton->parent(), scene->replayButton->parent()) << "one menu";
    EXPECT_EQ(scene->nextButton->parent()->z(), 25);
}

TEST_F(Play17Test, OpensWithSlotsSoundStarsAndClosedEyes) {
    game::Play17* scene = start(1, 7);
    // The whole sequence is compared, so the repeated hideSlotB and its place on either side of
    // showSlot3 both count.
    EXPECT_EQ(hostMessages(), (Names{"hideSlotB", "showSlot3", "hideSlotB"}));
    EXPECT_EQ(effectsPlayed(), Names{"m_adjust.mp3"});
    frames(1);
    EXPECT_TRUE(scene->eyesClosed->isVisible());
    EXPECT_FALSE(scene->eyesOpen->isVisible());
    EXPECT_TRUE(scene->starBurst->isActive());
    EXPECT_GT(scene->starBurst->particleCount(), 0);
    EXPECT_TRUE(scene->nextButton->isVisibleInTree());
    EXPECT_TRUE(scene->replayButton->isVisibleInTree());
    EXPECT_EQ(scene->replayButton->position(), (engine::Vec2{540, 958}));
    // Waits until the clock reads 0.3 s. This works because the scene opened at the very start of
    // the test's clock.
    wait(0.3 - eng().time());
    EXPECT_NEAR(scene->replayButton->scale(), 1.1f, 0.01);
    EXPECT_NEAR(scene->nextButton->position().x, 555, 0.5);
    EXPECT_EQ(scene->nextButton->position().y, 138);
    wait(1.0);
    EXPECT_FALSE(scene->starBurst->isActive()) << "one burst only";
    EXPECT_EQ(countEvents("effect", "m_adjust.mp3"), 1);
}

TEST_F(Play17Test, ATouchBesideTheButtonsDoesNothing) {
    start(1, 7);
    frames(1);
    eng().clearEvents();
    // The last point is level with the lower part of the screen where next sits, but well to the
    // left of its shuttle.
    for (engine::Vec2 p :
         {engine::Vec2{320, 548}, engine::Vec2{100, 1000}, engine::Vec2{320, 98}}) {
        tap(p.x, p.y);
    }
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(sceneNames().empty());
}

TEST_F(Play17Test, NextStartsOverAtTheSelection) {
    game::Play17* scene = start(1, 7);
    frames(1);
    eng().clearEvents();
    // Next moves sideways, so the tap needs its current place.
    const engine::Vec2 at = scene->nextButton->position();
    tap(at.x, at.y);
    EXPECT_EQ(effectsPlayed(), Names{"m_menuClick.mp3"});
    EXPECT_EQ(sceneNames(), Names{"Selection1"});
    // Has to be read before the wait, since the fade ends with the old scene replaced.
    EXPECT_FALSE(scene->nextButton->isVisible());
    wait(1.1);
    auto* selection = layerOf<game::Selection1>(running());
    ASSERT_NE(selection, nullptr);
    // The selection is built anew, so no choice carries over from the round before.
    EXPECT_FALSE(selection->customerChosen);
}

TEST_F(Play17Test, ReplayGoesHomeWhileTheSceneKeepsMoving) {
    game::Play17* scene = start(3, 3);
    frames(1);
    eng().clearEvents();
    // A fixed point will do here: replay changes its size but keeps its place.
    tap(540, 958);
    EXPECT_EQ(effectsPlayed(), Names{"m_menuClick.mp3"});
    EXPECT_EQ(sceneNames(), Names{"Home"});
    EXPECT_DOUBLE_EQ(menus_tests::firstEvent(eng(), "scene", "Home")->fade, 1.0);
    // Unlike next, replay stays on the screen after its press.
    EXPECT_TRUE(scene->replayButton->isVisible());
    const float scale = scene->replayButton->scale();
    frames(5);
    EXPECT_NE(scene->replayButton->scale(), scale);
}

TEST_F(Play17Test, BackKeyGoesHomeWithoutFreezing) {
    game::Play17* scene = start(0, 4);
    frames(1);
    backKey();
    backKey();
    // The record was not cleared after start, so it still opens with the scene's own entry. The
    // two key presses add a single Home.
    EXPECT_EQ(sceneNames(), (Names{"Play17", "Home"}));
    const float x = scene->nextButton->position().x;
    frames(5);
    EXPECT_NE(scene->nextButton->position().x, x);
}

}  // namespace
