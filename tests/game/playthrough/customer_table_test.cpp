// What the customer table promises across a customer's four scenes, and
// how the activity scenes take a second finger.

#include "game/customers/customer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"
#include "game/road/road.h"
#include "support/headless_fixture.h"

namespace {

using engine::Vec2;

class CustomerTableTest : public testing_support::HeadlessTest {
protected:
    game::ActivityScene* open(const std::string& scene, int storedFinal) {
        eng().store().setInt(game::kFinalKey, storedFinal);
        runScene(game::createSceneNamed(scene));
        frames(1);
        return game::layerOf<game::ActivityScene>(running());
    }
    std::vector<std::string> inHand() {
        return game::layerOf<game::ActivityScene>(running())->inspect().toolsInHand;
    }
};

// His face as one of his scenes shows it.
struct ShownFace {
    std::string customer;
    std::string eyesOpen;
    std::string eyesClosed;
    std::string lips;
    Vec2 lipsAt;
    bool lipsVisible = false;
    bool operator==(const ShownFace&) const = default;
};

// Each of his scenes shows his own face, whoever "final" names: him or
// another customer.
TEST_F(CustomerTableTest, EachCustomersFaceIsTheSameInHisFourScenes) {
    const std::size_t customers = game::customers().size();
    for (std::size_t i = 0; i < customers; ++i) {
        const game::Customer& who = *game::customers()[i];
        const game::FacePictures& face = who.face;
        for (std::size_t a = 0; a < game::kActivities; ++a) {
            const std::string scene = who.scenes[a];
            const int stored = static_cast<int>((i + 1 + a) % customers);
            ASSERT_NE(open(scene, stored), nullptr) << scene;
            SCOPED_TRACE(scene + " with \"final\" " + std::to_string(stored));

            ShownFace expected;
            expected.customer = face.customer;
            expected.eyesOpen = face.eyesOpen;
            expected.eyesClosed = face.eyesClosed;
            // Each of the three, where it is found, at the middle of the face.
            ShownFace shown;
            for (std::string ShownFace::*part :
                 {&ShownFace::customer, &ShownFace::eyesOpen, &ShownFace::eyesClosed}) {
                const engine::Node* node = findByPicture(expected.*part);
                if (node && node->position() == Vec2{320, 548}) shown.*part = node->picture();
            }
            if (face.lips.picture) {
                expected.lips = face.lips.picture;
                expected.lipsAt =
                    game::quirksOf(who, game::Activity(a)).lipsAt.value_or(face.lips.position);
                expected.lipsVisible = face.lips.visible;
                const engine::Node* lips = findByPicture(face.lips.picture);
                ASSERT_NE(lips, nullptr);
                shown.lips = lips->picture();
                shown.lipsAt = lips->position();
                shown.lipsVisible = lips->isVisible();
            }
            EXPECT_EQ(shown, expected);
        }
    }
}

// The scenes take one tool at a time from any finger: a second finger that
// comes down while a tool is held picks nothing up, and as long as it is
// down it steers the tool in hand like the first; lifting either finger
// lets go of the tool.
TEST_F(CustomerTableTest, ASecondFingerWhileAToolIsHeldPicksNothingUp) {
    struct Case {
        const char* scene;
        Vec2 grip;         // on the first tool at its home
        Vec2 elsewhere;    // another tool's home
        const char* tool;  // its name in the scene's state
        const char* picture;
    };
    for (const Case& c : {Case{"Play1", {120, 148}, {520, 128}, "shampoo", "c_shampoo.png"},
                          Case{"Play2", {70, 20}, {420, 128}, "dryer", "c_dryer.png"}}) {
        open(c.scene, 0);
        wait(2.5);  // the tools have come in
        down(c.grip.x, c.grip.y, 0);
        ASSERT_EQ(inHand(), std::vector<std::string>{c.tool}) << c.scene;
        eng().clearEvents();

        down(c.grip.x, c.grip.y, 1);
        down(c.elsewhere.x, c.elsewhere.y, 2);
        EXPECT_EQ(inHand(), std::vector<std::string>{c.tool}) << c.scene;
        EXPECT_EQ(countEvents("effect", "m_select.mp3"), 0) << c.scene << ": nothing more picked up";

        move(40, 900, 1);
        frames(1);
        const engine::Node* held = findByPicture(c.picture);
        ASSERT_NE(held, nullptr) << c.scene;
        EXPECT_NE(held->position(), c.grip) << c.scene << ": the second finger steers it";

        up(c.elsewhere.x, c.elsewhere.y, 2);
        EXPECT_TRUE(inHand().empty()) << c.scene << ": a lifted finger lets go";
        up(40, 900, 1);
        up(c.grip.x, c.grip.y, 0);
        frames(1);
        EXPECT_TRUE(inHand().empty()) << c.scene;
    }
}

}  // namespace
