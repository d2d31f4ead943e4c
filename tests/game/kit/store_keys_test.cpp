#include "game/kit/store_keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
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

TEST(StoreKeys, NumberedPictureNames) {
    EXPECT_EQ(game::numbered("p1_chr_", 2), "p1_chr_2.png");
    EXPECT_EQ(game::numbered("p17_chr_", 4, "_eyes_open.png"), "p17_chr_4_eyes_open.png");
    EXPECT_EQ(game::numbered("p5_b", 0), "p5_b0.png");
    EXPECT_EQ(game::numbered("p9_b", std::int64_t{INT_MAX} + 1), "p9_b2147483648.png");
}

}  // namespace
