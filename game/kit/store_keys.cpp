#include "game/kit/store_keys.h"

#include "engine/engine.h"

namespace game {

std::int64_t readCustomerNumber() {
    const int stored = engine::store().getInt(kFinalKey, 0);
    if (stored >= 0 && stored < kCustomerIndices) return std::int64_t{stored} + 1;
    // Only a hand-edited store or an option gets here; a child must never
    // see an empty mirror, so it is the first customer, as with no "final".
    engine::log("store: \"final\" is " + std::to_string(stored) + ", no customer's; showing the " +
                "first customer");
    return 1;
}

std::string numbered(const std::string& prefix, std::int64_t number, const std::string& suffix) {
    return prefix + std::to_string(number) + suffix;
}

}  // namespace game
