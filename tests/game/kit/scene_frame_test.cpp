/*
 * Checks the frame that scenes share around their own content: the table of which scene follows
 * which, the next button, the back key and the exit dialog. Most tests build a probe scene for one
 * row of the table, let a frame pass, clear the recorded engine calls and then read what a press
 * adds to the record. The probe hands out its button, dialog and a moving node, so state can be
 * compared directly beside the record. Loops that start a fade wait it out before the next row, as
 * otherwise two cases would overlap.
 */
#include "game/kit/scene_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frame_probe.h"
#include "game/kit/scene_map.h"
#include "support/headless_fixture.h"

namespace {

using kit_tests::FrameProbe;
using Names = std::vector<std::string>;

class SceneFrameTest : public testing_support::HeadlessTest {
protected:
    // The probe comes back through the pointer given to make. Clearing comes after the first
    // frame, so that counts and indices in the tests cover what the test causes and not the
    // opening of the scene.
    FrameProbe* start(const char* row) {
        FrameProbe* probe = nullptr;
        runScene(FrameProbe::make(row, &probe));
        frames(1);
        eng().clearEvents();
        return probe;
    }
    // The button shuttles sideways, so its place is read at the moment of the press. No frame runs
    // between down and up, which lets two calls in a row fall into the same moment.
    void pressNext(FrameProbe* probe) {
        const engine::Vec2 at = probe->nextButton->position();
        down(at.x, at.y);
        up(at.x, at.y);
    }
    // Position in the recorded calls of the first one of that type and name.
    int indexOf(const std::string& type, const std::string& name) {
        const auto& events = eng().events();
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].type == type && events[i].name == name) return static_cast<int>(i);
        }
        // No match gives -1, which callers use as "never recorded".
        return -1;
    }
};

TEST(SceneFrameTable, EveryFramedSceneHasARowLeadingToAScene) {
    const std::vector<std::string> names = game::sceneNames();
    auto known = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const std::string& name : names) {
        if (name == "SplashScene" || name == "Home") continue;  // no frame of their own
        // The selection leads on by the customer chosen, every other scene
        // by its next button.
        const std::string next = game::nextSceneOf(name);
        // Both sides are truth values, so this fails for a scene that lost its successor and also
        // for a Selection1 that gained one.
        EXPECT_EQ(next.empty(), name == "Selection1") << name;
        if (!next.empty()) {
            EXPECT_TRUE(known(next)) << name << " leads to " << next;
        }
    }
}

TEST_F(SceneFrameTest, NextButtonPlacementAndShuttle) {
    struct Case {
        const char* row;
        bool shown;
        float y;
    };
    for (Case c : {Case{"Play5", false, 958}, Case{"Play8", true, 958}, Case{"Play17", true, 138}}) {
        FrameProbe* probe = start(c.row);
        engine::Button* next = probe->nextButton;
        // Play5 expects a hidden button but still goes through the range check below: the shuttle
        // runs whether or not the button shows.
        EXPECT_EQ(next->isVisibleInTree(), c.shown) << c.row;
        EXPECT_EQ(next->parent()->z(), 25) << c.row;
        EXPECT_EQ(next->parent()->children().size(), 1u) << "alone in its menu: " << c.row;
        // Both start values lie outside the shuttle's range of 540 to 555, so the first sample
        // replaces each of them.
        float lowest = 1000, highest = 0;
        for (int i = 0; i < 72; ++i) {
            frames(1);
            EXPECT_EQ(next->position().y, c.y) << c.row;
            lowest = std::min(lowest, next->position().x);
            highest = std::max(highest, next->position().x);
        }
        EXPECT_NEAR(lowest, 540, 0.5) << c.row;
        EXPECT_NEAR(highest, 555, 0.5) << c.row;
    }
}

TEST_F(SceneFrameTest, NextPressedTwiceStartsOneFade) {
    FrameProbe* probe = start("Play8");
    pressNext(probe);
    pressNext(probe);  // the same moment: the first press has hidden it
    frames(1);
    EXPECT_FALSE(probe->nextButton->isVisible());
    EXPECT_EQ(countEvents("effect", "m_menuClick.mp3"), 1);
    // Comparing the whole list, not just searching it, is what catches a second fade.
    EXPECT_EQ(sceneNames(), Names{"Play17"});
    EXPECT_EQ(eng().events()[indexOf("scene", "Play17")].fade, 1.0);
}

TEST_F(SceneFrameTest, BackPressedTwiceStartsOneFadeHome) {
    start("Play5");
    backKey();
    backKey();
    frames(1);
    EXPECT_EQ(sceneNames(), Names{"Home"});
    EXPECT_EQ(eng().events()[indexOf("scene", "Home")].fade, 1.0);
    EXPECT_EQ(countEvents("effect", "m_click.mp3"), 1);
}

// An activity scene stops a held looped sound before the click; the
// selection and the final scene have no tool sounds, and their chimes play
// out instead of being cut short.
TEST_F(SceneFrameTest, OnlyActivityScenesStopEffectsOnTheBackKey) {
    const struct {
        const char* row;
        bool stops;
    } cases[] = {{"Play1", true},   {"Play6", true},   {"Play11", true},     {"Play16", true},
                 {"Play17", false}, {"Selection1", false}};
    for (const auto& c : cases) {
        start(c.row);
        // Stands in for the sound of a tool still held when the key comes.
        engine::audio().playEffect("m_shower.mp3", true);
        backKey();
        const int stopped = indexOf("effectsStopped", "");
        EXPECT_EQ(stopped >= 0, c.stops) << c.row;
        if (c.stops) {
            // The stop has to come first: stopping the effects after the click would cut off the
            // click as well.
            EXPECT_GT(indexOf("effect", "m_click.mp3"), stopped) << c.row;
        }
        EXPECT_EQ(countEvents("effect", "m_click.mp3"), 1) << c.row;
        EXPECT_EQ(sceneNames(), Names{"Home"}) << c.row;
        wait(1.1);  // let the fade end before the next case
    }
}

TEST_F(SceneFrameTest, FrozenScenesStandStillWhileTheyFadeOut) {
    struct Case {
        const char* row;
        bool next;  // the next button, else the back key
        bool frozen;
    };
    // Play17 is listed for both ways out and freezes in neither, while Play4 shows that an
    // activity scene may also keep moving after its next button.
    const Case cases[] = {
        {"Play12", true, true},   {"Play4", true, false},    {"Play17", true, false},
        {"Play5", false, true},   {"Play16", false, true},   {"Play17", false, false},
        {"Selection1", false, false},
    };
    for (const Case& c : cases) {
        FrameProbe* probe = start(c.row);
        if (c.next) {
            // The button can start hidden, as it does for Play5, and a press has to land on it
            // here.
            probe->nextButton->setVisible(true);
            pressNext(probe);
        } else {
            backKey();
        }
        // Taken after the press, so a frozen scene must still show exactly this position 20 frames
        // later.
        const engine::Vec2 at = probe->mover->position();
        frames(20);  // the old scene lives on for the first half of the fade
        // The probe is read after this, so the frames above must stay within the half of the fade
        // in which the old scene still exists.
        ASSERT_TRUE(eng().director().isFading()) << c.row;
        EXPECT_EQ(probe->mover->position() == at, c.frozen) << c.row << (c.next ? " next" : " back");
        wait(1.0);  // let the fade end before the next case
    }
}

TEST_F(SceneFrameTest, ExitDialogIsBuiltHiddenAndClosesAgain) {
    FrameProbe* probe = start("Play5");
    game::ExitDialog& dialog = probe->exitDialog;
    struct Placed {
        engine::Node* node;
        engine::Vec2 position;
    };
    const Placed placed[] = {
        {dialog.yesButton, {215, 376}}, {dialog.noButton, {425, 376}},
        {dialog.icons[0], {210, 746}},  {dialog.icons[1], {430, 746}},
        {dialog.icons[2], {210, 526}},  {dialog.icons[3], {430, 526}},
        {dialog.overlay, {320, 548}},   {dialog.panel, {320, 616}},
    };
    for (const Placed& p : placed) {
        // The picture name tells in a failure which of the eight nodes is misplaced.
        EXPECT_EQ(p.node->position(), p.position) << p.node->picture();
        EXPECT_FALSE(p.node->isVisibleInTree()) << p.node->picture();
    }
    EXPECT_EQ(dialog.menu->z(), 515);
    EXPECT_EQ(dialog.overlay->z(), 512);
    EXPECT_EQ(dialog.overlay->opacity(), 200);
    EXPECT_EQ(dialog.overlay->picture(), "e_overlay.png");
    EXPECT_EQ(dialog.panel->z(), 514);
    EXPECT_EQ(dialog.panel->picture(), "e_exitGame.png");
    EXPECT_EQ(dialog.icons[2]->picture(), "e_icon_3.png");
    wait(1.0);
    // The dialog is still hidden at this point, so the pulse does not wait for it to be shown.
    EXPECT_NEAR(dialog.icons[0]->scale(), 0.9f, 0.01) << "the icons pulse";

    // Shown by hand: NO or an icon closes it, with a click.
    for (engine::Node* closer : {static_cast<engine::Node*>(dialog.noButton),
                                 static_cast<engine::Node*>(dialog.icons[3])}) {
        // Three visibilities and isShown together make up the open state. Closing resets all four,
        // so each pass has to set them again.
        dialog.menu->setVisible(true);
        dialog.overlay->setVisible(true);
        dialog.panel->setVisible(true);
        dialog.isShown = true;
        eng().clearEvents();
        probe->onExitDialogPressed(closer);
        EXPECT_EQ(effectsPlayed(), Names{"m_click.mp3"});
        EXPECT_FALSE(dialog.menu->isVisible() || dialog.overlay->isVisible() ||
                     dialog.panel->isVisible() || dialog.isShown);
        EXPECT_TRUE(hostMessages().empty()) << "the icons open no link";
    }
    // Checked before YES is pressed, to show that neither NO nor an icon quits the game.
    EXPECT_FALSE(eng().director().hasEnded());
    // The dialog is closed again by now, so it is the node passed in that ends the director,
    // whatever isShown says. It comes last because nothing can run after that.
    probe->onExitDialogPressed(dialog.yesButton);
    EXPECT_TRUE(eng().director().hasEnded());
}

}  // namespace
