#include "game/kit/store_keys.h"

#include <string>

#include "engine/engine.h"
#include "engine/services.h"

namespace game {
namespace {

std::size_t& customerCount() {
    static std::size_t count = 0;
    return count;
}

}  // namespace

void useCustomerCount(std::size_t count) { customerCount() = count; }

std::int64_t readCustomerNumber() {
    const int stored = engine::store().getInt(kFinalKey, 0);
    if (stored >= 0 && static_cast<std::size_t>(stored) < customerCount()) {
        return std::int64_t{stored} + 1;
    }
    // Only a hand-edited store or an option gets here; a child must never
    // see an empty mirror, so it is the first customer, as with no "final".
    engine::log("store: \"final\" is " + std::to_string(stored) + ", no customer's; showing the " +
                "first customer");
    return 1;
}

}  // namespace game
