/*
 * Checks the home scene: what it asks of the host on opening, its sound switch, its buttons, the
 * back key and the motion of its pictures. Taps go to fixed screen points and pass through the
 * engine, and the results are read from the recorded sounds, host messages and scene changes. The
 * music setting outlives a scene, so it is set to on before each test. Leaving the scene takes a
 * one-second fade, which the tests wait out before looking up the new layer.
 */
#include "game/menus/home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/shell/game_application.h"
#include "support/headless_fixture.h"
#include "menus_test_support.h"

namespace {

using menus_tests::layerOf;
using Names = std::vector<std::string>;

class HomeTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A test may leave the music switched off, and a test that starts with it on must not
        // depend on what ran before.
        game::setMusicState(1);
    }
    game::Home* startHome() {
        runScene(game::Home::createScene());
        frames(1);
        return layerOf<game::Home>(running());
    }
};

TEST_F(HomeTest, FirstStartPlaysMusicAndAsksForSlots) {
    game::Home* home = startHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(hostMessages(), (Names{"showSlot1", "hideSlotB", "cacheSlot2"}));
    const auto* music = menus_tests::firstEvent(eng(), "music", "m_bg.mp3");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(home->soundOnButton->isVisibleInTree());
    EXPECT_FALSE(home->soundOffButton->isVisibleInTree());
    EXPECT_TRUE(home->touchListeners().empty()) << "only its buttons take touches";
    EXPECT_FALSE(home->exitDialog.menu->isVisibleInTree());

    // Empties the host messages and sounds of the opening, so the checks below see just the effect
    // of the tap.
    eng().clearEvents();
    tap(550, 958);
    EXPECT_EQ(game::getMusicState(), 0);
    EXPECT_EQ(countEvents("musicStop"), 1);
    EXPECT_TRUE(effectsPlayed().empty()) << "the sound switch makes no click";
    EXPECT_TRUE(home->soundOffButton->isVisibleInTree());
    EXPECT_FALSE(home->soundOnButton->isVisibleInTree());
}

TEST_F(HomeTest, MusicSwitchedOffStaysOffAfterAVisitElsewhere) {
    startHome();
    tap(550, 958);  // music off
    tap(465, 248);  // play
    wait(1.1);
    ASSERT_EQ(running()->name, "Selection1");
    eng().clearEvents();
    backKey();
    wait(1.1);
    // Coming back builds a new home scene, so the layer is looked up again; the one from the start
    // is gone.
    game::Home* home = layerOf<game::Home>(running());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(countEvents("music"), 0) << "no music when the home scene comes back";
    EXPECT_TRUE(home->soundOffButton->isVisibleInTree());

    // The on and off buttons share one spot, and the visible one takes the tap.
    tap(550, 958);  // one press turns it on again
    EXPECT_EQ(game::getMusicState(), 1);
    EXPECT_EQ(countEvents("music", "m_bg.mp3"), 1);
    EXPECT_TRUE(home->soundOnButton->isVisibleInTree());
    EXPECT_FALSE(home->soundOffButton->isVisibleInTree());
}

TEST_F(HomeTest, ButtonsClickThenActAndThePictureTakesNoTouch) {
    startHome();
    eng().clearEvents();
    tap(105, 98);  // the more-games picture
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(hostMessages().empty());

    tap(230, 78);  // rate us
    EXPECT_EQ(effectsPlayed(), Names{"m_click.mp3"});
    EXPECT_EQ(hostMessages(), Names{"rateUs"});
    EXPECT_EQ(logLines(), (Names{"private >> privateMessage Call", "private >> rateUs"}));

    eng().clearEvents();
    tap(465, 248);  // play
    EXPECT_EQ(effectsPlayed(), Names{"m_click.mp3"});
    const auto* fade = menus_tests::firstEvent(eng(), "scene", "Selection1");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->fade, 1.0);
}

TEST_F(HomeTest, BackKeyEndsTheGameOnce) {
    startHome();
    eng().clearEvents();
    backKey();
    // The second press must add no second click.
    backKey();
    EXPECT_TRUE(eng().director().hasEnded());
    EXPECT_EQ(effectsPlayed(), Names{"m_click.mp3"});
}

TEST_F(HomeTest, PicturesKeepMoving) {
    game::Home* home = startHome();
    EXPECT_FLOAT_EQ(home->moreGamesPicture->rotation(), 2.0f);
    EXPECT_FLOAT_EQ(home->playButton->rotation(), 2.3f);
    // Seconds since the scene started -> more-games frame, play-button scale,
    // rate-us rotation.
    struct Sample {
        double at;
        int frame;
        float playScale;
        float rateUsRotation;
    };
    // The rows fit nine pictures of 0.3 s each: 5.25 / 0.3 = 17.5 is in the eighteenth step,
    // picture 9 of the second round. The play button goes from 1.0 to 0.8 and back in 1 s halves.
    // The rate-us button turns to 7 in the first second, then swings between 7 and -7, so at 2.85
    // it stands at -7 + 14 * 0.85 = 4.9. The last row shows that the rounds do not drift.
    const Sample samples[] = {
        {0.15, 1, 0.97f, 1.05f}, {1.0, 4, 0.8f, 7.0f},  {2.0, 7, 1.0f, -7.0f}, {2.85, 1, 0.83f, 4.9f},
        {3.1, 2, 0.82f, 5.6f},   {5.25, 9, 0.85f, 3.5f}, {27.15, 1, 0.83f, 4.9f},
    };
    for (const Sample& s : samples) {
        // Waits just for what is left until the sample's time, so errors do not add up; the rows
        // must therefore be in rising order.
        wait(s.at - eng().time());
        EXPECT_EQ(home->moreGamesPicture->picture(), "h_more_" + std::to_string(s.frame) + ".png")
            << "at " << s.at;
        EXPECT_NEAR(home->playButton->scale(), s.playScale, 0.02) << "at " << s.at;
        EXPECT_NEAR(home->rateUsButton->rotation(), s.rateUsRotation, 0.5) << "at " << s.at;
    }
}

}  // namespace
