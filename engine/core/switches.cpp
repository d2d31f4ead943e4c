/*
 * Looks for an exact name in a comma-separated environment variable, read afresh on each call.
 */
#include "engine/core/switches.h"

#include <cstdlib>

namespace engine {

bool isSwitchedOff(std::string_view measure) {
    const char* off = std::getenv("BARBERSHOP_OFF");
    std::string_view list = off ? off : "";
    while (!list.empty()) {
        const auto comma = list.find(',');
        // Without a comma, substr() takes the whole rest.
        if (list.substr(0, comma) == measure) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace engine
