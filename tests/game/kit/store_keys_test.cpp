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

}  // namespace
