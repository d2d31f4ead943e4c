#include "game/kit/store_keys.h"

#include "engine/engine.h"
#include "engine/services.h"

namespace game {

std::int64_t readCustomerNumber() {
    return static_cast<std::int64_t>(engine::store().getInt(kFinalKey, 0)) + 1;
}

}  // namespace game
