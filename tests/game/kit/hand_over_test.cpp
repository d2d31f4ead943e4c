// Hand-overs while the game's files are still coming (a browser fetching
// them in parts): the scene stays and shows that something is coming, the
// hand-over goes on by itself once they have come, and nothing is built from
// files that are not there.

#include "game/kit/hand_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/menus/customer_selection.h"
#include "game/menus/home.h"
#include "game/shell/game_application.h"
#include "support/headless_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Scenes in `coming` have that much of their files; `missing` files are
// still on their way.
class FakeArrivals final : public engine::Arrivals {
public:
    // A scene not listed in coming counts as wholly there, so a test names only the scenes it
    // holds back.
    double arrived(const std::string& scene) override {
        const auto it = coming.find(scene);
        return it == coming.end() ? 1 : it->second;
    }
    // Repeats are kept, so comparing with a list of one name also proves that the scene was asked
    // for just once.
    void comingUp(const std::string& scene) override { asked.push_back(scene); }
    bool hasFile(const std::string& file) override { return !missing.contains(file); }

    std::map<std::string, double> coming;
    std::set<std::string> missing;
    Names asked;
};

class HandOverTest : public testing_support::HeadlessTest {
protected:
    // Both are set before SetUp runs. parts_ has its initializer, so it already exists here, and
    // sharing it lets a test change what has come while the engine runs.
    HandOverTest() {
        arrivals = parts_;
        onFileOpened = [this](const std::string& file) { opened.push_back(file); };
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        game::setMusicState(1);
    }
    FakeArrivals& parts() { return *parts_; }
    bool wasOpened(const std::string& file) const {
        return std::find(opened.begin(), opened.end(), file) != opened.end();
    }
    // The stars of a waiting hand-over, if one shows.
    std::vector<engine::Node*> stars() const { return allByPicture(game::kWaitSignPicture); }
    // A star counts as lit only at full opacity and with all its parents visible, so a hidden ring
    // gives 0 however its stars are set.
    int litStars() const {
        const auto all = stars();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](engine::Node* star) {
            return star->isVisibleInTree() && star->opacity() == 255;
        }));
    }
    // Leaves the selection running with the third customer just tapped. The frame before the tap
    // lets the scene start, and the returned layer belongs to that scene.
    game::Selection1* pickThird() {
        runScene(game::Selection1::createScene());
        frames(1);
        auto* selection = game::layerOf<game::Selection1>(running());
        tap(190, 598);
        return selection;
    }

    Names opened;

private:
    std::shared_ptr<FakeArrivals> parts_ = std::make_shared<FakeArrivals>();
};

TEST_F(HandOverTest, HomeStaysWithAFillingRingUntilTheSelectionHasCome) {
    parts().coming["Selection1"] = 0.5;
    runScene(game::Home::createScene());
    frames(1);
    auto* home = game::layerOf<game::Home>(running());
    tap(465, 248);
    wait(2);
    EXPECT_EQ(sceneNames(), Names{"Home"}) << "no hand-over while the files are coming";
    EXPECT_EQ(parts().asked, Names{"Selection1"});
    ASSERT_EQ(stars().size(), 12u);
    // Half of the files lights half of the ring: 12 * 0.5 = 6.
    EXPECT_EQ(litStars(), 6);
    // The stars hang on the ring's own node, so its middle is their parent's position. World
    // positions are compared because ring and button need not share a parent.
    const engine::Vec2 ring = stars()[0]->parent()->worldPosition();
    const engine::Vec2 button = home->playButton->worldPosition();
    EXPECT_LT(std::hypot(ring.x - button.x, ring.y - button.y), 1)
        << "the ring sits where the child pressed";
    EXPECT_FALSE(wasOpened("s1_bg.jpg"));

    // Nothing is tapped again: the waiting hand-over has to notice the arrival by itself within
    // one frame.
    parts().coming["Selection1"] = 1;
    frames(1);
    EXPECT_EQ(sceneNames(), (Names{"Home", "Selection1"}));
    // A second click here would mean that the press was played again when the wait ended.
    EXPECT_EQ(countEvents("effect", "m_click.mp3"), 1) << "the tap clicked once, when it was taken";
    // Both scenes are listed while the hand-over runs; after this wait it is over and the new one
    // is the running scene.
    wait(1.1);
    EXPECT_EQ(running()->name, "Selection1");
}

TEST_F(HandOverTest, AQuickArrivalShowsNoRing) {
    // So much has come that a ring on show would light about ten stars (12 * 0.9 = 10.8); none lit
    // therefore means hidden, not merely empty.
    parts().coming["Selection1"] = 0.9;
    runScene(game::Home::createScene());
    frames(1);
    tap(465, 248);
    frames(3);
    EXPECT_EQ(litStars(), 0);
    // The stars may already exist while hidden, so each is checked for visibility rather than the
    // list for being empty.
    for (engine::Node* star : stars()) EXPECT_FALSE(star->isVisibleInTree());
    parts().coming["Selection1"] = 1;
    frames(1);
    EXPECT_EQ(sceneNames(), (Names{"Home", "Selection1"}));
}

TEST_F(HandOverTest, TheChosenCustomerIsFetchedAtOnceAndBreathesUntilHisWashHasCome) {
    parts().coming["Play9"] = 0.2;
    game::Selection1* selection = pickThird();
    EXPECT_EQ(parts().asked, Names{"Play9"})
        << "asked for when he is picked, not two seconds later";
    // Just past the two seconds the selection takes before its hand-over, so from here on it is
    // waiting for Play9.
    wait(2.1);
    // The selection does what it always does at the hand-over.
    EXPECT_EQ(eng().store().getInt("final", -1), 2);
    EXPECT_EQ(hostMessages(), (Names{"showSlot2", "hideSlotB"}));
    EXPECT_EQ(sceneNames(), Names{"Selection1"});
    // Counted from 0, like the stored choice above: 2 is the third customer.
    engine::Sprite* chosen = selection->customerButtons[2];
    // The starting values lie outside the expected range of 1.62 to 1.8, so the first frame
    // replaces both.
    float smallest = 2;
    float largest = 0;
    // The frames must span a whole breath, or one of the two ends would be missed.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        smallest = std::min(smallest, chosen->scale());
        largest = std::max(largest, chosen->scale());
    }
    EXPECT_NEAR(largest, 1.8f, 0.02f);
    EXPECT_NEAR(smallest, 1.8f * 0.9f, 0.02f);
    EXPECT_EQ(litStars(), 0) << "he is the sign; no ring over him";
    // His picture is opened only if Play9 is built, so this shows that nothing was built early.
    EXPECT_FALSE(wasOpened("p9_chr_3.png"));

    parts().coming["Play9"] = 1;
    frames(1);
    EXPECT_EQ(sceneNames(), (Names{"Selection1", "Play9"}));
}

TEST_F(HandOverTest, TheBackKeyWhileWaitingGoesHomeAndTheWaitIsOver) {
    parts().coming["Play9"] = 0;
    pickThird();
    // Longer than the selection's two seconds, so the back key arrives during the wait and not
    // before it.
    wait(2.5);
    backKey();
    frames(1);
    EXPECT_EQ(sceneNames(), (Names{"Selection1", "Home"}));
    // The files come after the player has left. A wait that was still alive would now add Play9 to
    // the names.
    parts().coming["Play9"] = 1;
    wait(2);
    EXPECT_EQ(sceneNames(), (Names{"Selection1", "Home"}))
        << "the customer does not come after all";
    EXPECT_EQ(running()->name, "Home");
}

TEST_F(HandOverTest, MusicStartsWhenItsFileHasCome) {
    parts().missing = {"m_bg.mp3"};
    runScene(game::Home::createScene());
    wait(1);
    EXPECT_EQ(countEvents("music", "m_bg.mp3"), 1) << "the call is recorded when it is made";
    EXPECT_FALSE(wasOpened("m_bg.mp3"));
    parts().missing.clear();
    // One frame is enough, with no new call to play: the earlier request is still pending.
    frames(1);
    EXPECT_TRUE(wasOpened("m_bg.mp3"));
    // Waiting for a file is not a failure, so no line may say that it cannot be played.
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
}

TEST_F(HandOverTest, MusicStoppedBeforeItCameNeverStarts) {
    parts().missing = {"m_bg.mp3"};
    runScene(game::Home::createScene());
    frames(1);
    // Stopping must also drop a start that is still waiting for its file, or the music would begin
    // once the file is there.
    eng().audio().stopMusic();
    parts().missing.clear();
    wait(1);
    EXPECT_FALSE(wasOpened("m_bg.mp3"));
}

TEST_F(HandOverTest, APictureAskedForBeforeItCameIsFoundOnceItHas) {
    parts().missing = {"h_bg.png"};
    // Even without its file the picture gives a texture that can be read, with width 0, and logs
    // one line.
    EXPECT_EQ(eng().textures().get("h_bg.png")->width, 0);
    EXPECT_EQ(logLines(), Names{"cannot load picture h_bg.png: it has not come yet"});
    parts().missing.clear();
    // The same name is asked for again and must be loaded afresh; keeping the empty texture would
    // give 0 here.
    EXPECT_EQ(eng().textures().get("h_bg.png")->width, 640) << "not remembered as broken";
}

}  // namespace
