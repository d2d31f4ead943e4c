// What the final picture really draws, not only what it names: for each
// customer and a style of his, hiding the beard (or the customer) changes
// the rendered frame, so both are on the screen after the hand-over. Shots
// of one frame are compared, so the blink and the stars make no difference.

#include "game/menus/final_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "game/menus/home.h"
#include "support/headless_fixture.h"

namespace {

struct Final {
    int final;
    int id;
    const char* beard;
};

class FinalPicture : public testing_support::HeadlessTest {
protected:
    // Reached as a player reaches it: handed over to with a 1 s fade, here
    // from the home scene or the final picture before.
    game::Play17* open(const Final& c) {
        if (running() == nullptr) runScene(game::Home::createScene());
        engine::store().setInt("final", c.final);
        engine::store().setInt("id", c.id);
        eng().director().replace(game::Play17::createScene(), 1.0);
        wait(1.5);  // the fade is over and the opening stars have spread
        if (running() == nullptr || running()->children().empty()) return nullptr;
        return dynamic_cast<game::Play17*>(running()->children().front().get());
    }

    // The current frame as PNG bytes; equal bytes mean equal pictures.
    std::string shot(const std::string& name) {
        const std::string path = dataDir() + "/" + name + ".png";
        EXPECT_TRUE(eng().shot(path)) << path;
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(FinalPicture, DrawsTheCustomerAndHisBeard) {
    const Final cases[] = {
        {0, 3, "p1_b3.png"}, {1, 5, "p5_b5.png"}, {2, 1, "p9_b1.png"}, {3, 12, "p9_b12.png"}};
    for (const Final& c : cases) {
        SCOPED_TRACE(c.beard);
        game::Play17* final = open(c);
        ASSERT_NE(final, nullptr);
        ASSERT_NE(final->appliedBeard, nullptr);
        ASSERT_EQ(final->appliedBeard->picture(), c.beard);

        const std::string whole = shot("whole");
        ASSERT_FALSE(whole.empty());
        final->appliedBeard->setVisible(false);
        EXPECT_NE(shot("no_beard"), whole) << "the beard draws nothing";
        final->appliedBeard->setVisible(true);
        final->customer->setVisible(false);
        EXPECT_NE(shot("no_customer"), whole) << "the customer draws nothing";
        final->customer->setVisible(true);
        EXPECT_EQ(shot("whole_again"), whole) << "shots of one frame differ";
    }
}

}  // namespace
