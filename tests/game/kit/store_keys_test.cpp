/*
 * Checks how the stored final value becomes a customer number, and how a number becomes a picture
 * name.
 */
#include "game/kit/store_keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/engine.h"
#include "support/headless_fixture.h"

namespace {

class StoreKeysTest : public testing_support::HeadlessTest {};

TEST_F(StoreKeysTest, CustomerNumberIsFinalPlusOneWithoutOverflow) {
    EXPECT_EQ(game::readCustomerNumber(), 1) << "nothing stored yet";
    const std::pair<int, std::int64_t> cases[] = {
        {0, 1}, {3, 4}, {-1, 0}, {INT_MAX, std::int64_t{INT_MAX} + 1}, {INT_MIN, INT_MIN + 1LL}};
    for (auto [stored, number] : cases) {
        engine::store().setInt(game::kFinalKey, stored);
        EXPECT_EQ(game::readCustomerNumber(), number) << "final " << stored;
    }
}

TEST(StoreKeys, NumberedPictureNames) {
    EXPECT_EQ(game::numbered("p1_chr_", 2), "p1_chr_2.png");
    // A given ending replaces the default ".png", so it has to bring its own extension.
    EXPECT_EQ(game::numbered("p17_chr_", 4, "_eyes_open.png"), "p17_chr_4_eyes_open.png");
    EXPECT_EQ(game::numbered("p5_b", 0), "p5_b0.png");
    EXPECT_EQ(game::numbered("p9_b", std::int64_t{INT_MAX} + 1), "p9_b2147483648.png");
}

}  // namespace
