#include "game/kit/store_keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/road/road.h"
#include "support/headless_fixture.h"

namespace {

class StoreKeysTest : public testing_support::HeadlessTest {};

// "final" + 1 for a customer's index; anything else (an edited store, an
// option) is the first customer, as no "final" is, said once a read.
TEST_F(StoreKeysTest, CustomerNumberIsFinalPlusOneOrTheFirstCustomer) {
    EXPECT_EQ(game::readCustomerNumber(), 1) << "nothing stored yet";
    EXPECT_TRUE(logLines().empty());
    const struct {
        int stored;
        std::int64_t number;
        bool said;
    } cases[] = {{0, 1, false}, {1, 2, false}, {3, 4, false},      {4, 1, true},
                 {99, 1, true}, {-1, 1, true}, {INT_MAX, 1, true}, {INT_MIN, 1, true}};
    for (const auto& c : cases) {
        engine::store().setInt(game::kFinalKey, c.stored);
        eng().clearEvents();
        EXPECT_EQ(game::readCustomerNumber(), c.number) << "final " << c.stored;
        const std::vector<std::string> said = logLines();
        ASSERT_EQ(said.size(), c.said ? 1u : 0u) << "final " << c.stored;
        if (c.said) {
            EXPECT_EQ(said[0], "store: \"final\" is " + std::to_string(c.stored) +
                                   ", no customer's; showing the first customer");
        }
    }
}

// A road of five customers (a test's) lets "final" name the fifth; the
// game's own road has four again.
TEST_F(StoreKeysTest, TheRoadSaysHowManyCustomersFinalMayName) {
    game::useCustomerCount(5);
    engine::store().setInt(game::kFinalKey, 4);
    EXPECT_EQ(game::readCustomerNumber(), 5);
    EXPECT_TRUE(logLines().empty());
    game::useTheRoad();
    EXPECT_EQ(game::readCustomerNumber(), 1);
}

}  // namespace
