/*
 * Turns the stored zero-based customer index into a one-based number and builds file names from
 * numbers.
 */
#include "game/kit/store_keys.h"

#include "engine/engine.h"

namespace game {

std::int64_t readCustomerNumber() {
    // With the default 0 the result is 1.
    return static_cast<std::int64_t>(engine::store().getInt(kFinalKey, 0)) + 1;
}

std::string numbered(const std::string& prefix, std::int64_t number, const std::string& suffix) {
    return prefix + std::to_string(number) + suffix;
}

}  // namespace game
