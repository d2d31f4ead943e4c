#include "game/kit/host_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct RequestCase {
    std::string name;
    std::string logLine;  // empty: the request is unknown
    Lines messages;
};

class HostMessagesTest : public testing_support::HeadlessTest {};

TEST_F(HostMessagesTest, EveryRequestLogsAndSendsItsMessagesInOrder) {
    const RequestCase cases[] = {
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
        // Matching is exact and case-sensitive.
        {"vibrate", "", {}},
        {"ShowSlot1", "", {}},
        {"showSlot1 ", "", {}},
        {"", "", {}},
    };
    for (const RequestCase& c : cases) {
        eng().clearEvents();
        game::privateMessage(c.name);
        Lines expectedLog{"private >> privateMessage Call"};
        if (!c.logLine.empty()) expectedLog.push_back(c.logLine);
        EXPECT_EQ(logLines(), expectedLog) << "request '" << c.name << "'";
        EXPECT_EQ(hostMessages(), c.messages) << "request '" << c.name << "'";
    }
}

}  // namespace
