#pragma once
// A child's whole road through the game, driven by touches on the headless
// engine with the scripted player the benchmark plays: home, the customer
// selection, a customer's four activity scenes, his final picture. After
// every hand-over's fade the scene it replaced must be gone with everything
// it held: the nodes alive are exactly the running scene's. A node owns its
// actions and its scheduled update, so a released scene that left a node
// behind (and with it a timer that could fire into freed state) shows up in
// that count. Whom to play and where his scenes lead come from his row and
// the road in use, so any customer of the road can be played.

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "game/customers/customer.h"
#include "game/kit/layout.h"
#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"
#include "game/menus/final_picture.h"
#include "game/menus/home.h"
#include "support/headless_fixture.h"
#include "tools/playing/scripts.h"
#include "tools/playing/touch_points.h"

namespace playthrough {

using engine::Vec2;

inline long nodesIn(const engine::Node& node) {
    long n = 1;
    for (const auto& child : node.children()) n += nodesIn(*child);
    return n;
}

class RoadPlayer : public testing_support::HeadlessTest {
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

    // Plays a script of the scripted player; a finger it leaves down stays
    // down (see fingerDown()).
    void play(const playing::Script& script) {
        playing::play(script, playing::Player{
                                  [this] { frames(1); },
                                  [this](Vec2 p) {
                                      down(p.x, p.y);
                                      fingerDown_ = true;
                                      lastTouch_ = p;
                                  },
                                  [this](Vec2 p) {
                                      move(p.x, p.y);
                                      lastTouch_ = p;
                                  },
                                  [this](Vec2 p) {
                                      up(p.x, p.y);
                                      fingerDown_ = false;
                                  },
                                  [this] { return playing::celebrationsIn(eng().events()); },
                              });
    }
    bool fingerDown() const { return fingerDown_; }
    Vec2 lastTouch() const { return lastTouch_; }

    // The beard the player picks for the customer at `index`: one reached
    // by that many steps of the strip, taking turns so that the roads go
    // past the strip's two quicker steps (leaving styles 9 and 11).
    static int arrowPressesFor(int index) {
        constexpr int kPresses[] = {2, 4, 0, 11};
        return kPresses[index % 4];
    }

    // From the selection to the final picture. A stage that did not finish
    // leaves the player in its scene, so the rest of the road is not tried.
    void playCustomer(const game::Customer& who, int index) {
        SCOPED_TRACE(who.scenes[0]);
        tapAt(who.selection.position);
        wait(2.0 + 1.1);  // the choice is shown for 2 s, then a 1 s fade
        ASSERT_NO_FATAL_FAILURE(expectOnlyRunningSceneAlive(who.scenes[0]));
        for (std::size_t a = 0; a < game::kActivities; ++a) {
            const auto activity = static_cast<game::Activity>(a);
            if (activity == game::style) chooseBeard(arrowPressesFor(index));
            play(playing::finishingScript(activity));
            const char* next = a + 1 < game::kActivities ? who.scenes[a + 1] : game::kFinalScene;
            ASSERT_NO_FATAL_FAILURE(handOverBy(playing::kNextButton, next));
        }
        expectFinalPicture(who, index);
    }

    void expectFinalPicture(const game::Customer& who, int index) {
        const int style = arrowPressesFor(index) + 1;
        const std::string beard = game::numbered(who.beards.prefix, style);
        EXPECT_EQ(engine::store().getInt("final", -1), index);
        EXPECT_EQ(engine::store().getInt("id", -1), style);
        auto* final = game::layerOf<game::Play17>(running());
        ASSERT_NE(final, nullptr);
        ASSERT_NE(final->customer, nullptr);
        EXPECT_EQ(final->customer->picture(), who.finalPicture.customer);
        ASSERT_NE(final->appliedBeard, nullptr) << "he wears no beard";
        EXPECT_EQ(final->appliedBeard->picture(), beard);
        EXPECT_TRUE(final->appliedBeard->isVisibleInTree());
        EXPECT_EQ(findByPicture(beard), final->appliedBeard) << "one beard, his own";
    }

    // No hand-over was refused, none failed to build, every picture loaded.
    void expectCleanLog() {
        for (const std::string& line : logLines()) {
            EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
        }
    }

private:
    // Steps the strip on to the style the finishing script then taps.
    void chooseBeard(int arrowPresses) {
        for (int i = 0; i < arrowPresses; ++i) {
            tapAt(playing::kRightArrow);
            wait(1.1);  // a step of the strip takes 1 s
        }
    }

    long noScene_ = 0;
    bool fingerDown_ = false;
    Vec2 lastTouch_;
};

}  // namespace playthrough
