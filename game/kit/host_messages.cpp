#include "game/kit/host_messages.h"

#include <array>
#include <string_view>

#include "engine/engine.h"
#include "engine/services.h"

namespace game {
namespace {

// What the game may ask of the host: the request, the line it leaves in the
// debug log, and the host messages it sends, in order.
struct Request {
    std::string_view name;
    std::string_view logLine;
    std::array<std::string_view, 2> messages;  // an empty entry ends the list
};

constexpr std::array<Request, 16> kRequests{{
    {"rateUs", "private >> rateUs", {"rateUs"}},
    {"moreGames", "private >> moreGames", {"moreGames"}},
    {"Vibrate", "private >> vibrate", {"Vibrate"}},
    {"icon1", "private >> icon1", {"OpenIcon1"}},
    {"icon2", "private >> icon2", {"OpenIcon2"}},
    {"icon3", "private >> icon3", {"OpenIcon3"}},
    {"icon4", "private >> icon4", {"OpenIcon4"}},
    {"promo", "private >> promo", {"showAppLink"}},
    {"cacheSlot1", "private >> cacheSlot 1", {"cacheSlot1"}},
    {"showSlot1", "private >> showSlot 1", {"showSlot1", "hideSlotB"}},
    {"cacheSlot2", "private >> cacheSlot 2", {"cacheSlot2"}},
    {"showSlot2", "private >> showSlot2", {"showSlot2", "hideSlotB"}},
    {"cacheSlot3", "private >> cacheSlot 3", {"cacheSlot3"}},
    {"showSlot3", "private >> showSlot 3", {"showSlot3", "hideSlotB"}},
    {"showSlotB", "private >> showSlot B", {"showSlotB"}},
    {"hideSlotB", "private >> hideSlot B", {"hideSlotB"}},
}};

}  // namespace

void privateMessage(const std::string& name) {
    engine::log("private >> privateMessage Call");
    for (const Request& request : kRequests) {
        if (request.name != name) continue;
        engine::log(std::string(request.logLine));
        for (std::string_view message : request.messages) {
            if (!message.empty()) engine::host().send(std::string(message));
        }
        return;
    }
}

}  // namespace game
