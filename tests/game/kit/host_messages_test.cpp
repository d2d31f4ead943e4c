#include "game/kit/host_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class HostMessagesTest : public testing_support::HeadlessTest {
protected:
    // The log lines and host messages since the last clearEvents, in the
    // order they were made: "log: ..." and "host: ...".
    Lines record() {
        Lines out;
        for (const auto& e : eng().events()) {
            if (e.type == "log" || e.type == "host") out.push_back(e.type + ": " + e.name);
        }
        return out;
    }
};

// A few requests as the scenes make them: each logs the call, then its own
// line, then sends its messages in order, before the next request begins.
TEST_F(HostMessagesTest, EachRequestLogsThenSendsItsMessagesInOrder) {
    eng().clearEvents();
    game::privateMessage("showSlot1");
    game::privateMessage("rateUs");
    game::privateMessage("showSlot2");
    game::privateMessage("icon3");
    EXPECT_EQ(record(), (Lines{
                            "log: private >> privateMessage Call",
                            "log: private >> showSlot 1",
                            "host: showSlot1",
                            "host: hideSlotB",
                            "log: private >> privateMessage Call",
                            "log: private >> rateUs",
                            "host: rateUs",
                            "log: private >> privateMessage Call",
                            "log: private >> showSlot2",
                            "host: showSlot2",
                            "host: hideSlotB",
                            "log: private >> privateMessage Call",
                            "log: private >> icon3",
                            "host: OpenIcon3",
                        }));
}

// A name the host does not know is logged as a call and sends nothing:
// matching is exact and case-sensitive.
TEST_F(HostMessagesTest, AnUnknownRequestOnlyLogsTheCall) {
    for (const char* name : {"vibrate", "ShowSlot1", "showSlot1 ", ""}) {
        eng().clearEvents();
        game::privateMessage(name);
        EXPECT_EQ(record(), Lines{"log: private >> privateMessage Call"}) << "'" << name << "'";
    }
}

}  // namespace
