#pragma once
// A failing game made short: its events are dropped, in halves, then
// quarters and so on down to single events, for as long as the game still
// fails the same way, so what is left is a replay a person can read and the
// game can play (a long game's script can be tens of megabytes).

#include <functional>
#include <string>
#include <vector>

#include "tools/monkey/monkey.h"
#include "tools/monkey/session.h"

namespace monkey {

// The index of the event at which `events` fail as the game did, or -1.
using FailsAt = std::function<long(const std::vector<Event>& events)>;

// Drops events while the rest still fails (and cuts what follows the
// failure), at most `mostTries` tries; `tries` counts them.
std::vector<Event> dropWhileFailing(std::vector<Event> events, const FailsAt& failsAt,
                                    long mostTries, long& tries);

// What a failure says with its numbers left out: a game shrunk for a level
// of 255 shown as 153 may show 140 instead, and still fails the same check.
std::string kindOf(const std::string& failure);

struct Shrunk {
    std::string what;    // the failure of the short game
    std::string script;  // its events as a replay script
    std::vector<std::string> records;
    std::size_t eventsBefore = 0;
    std::size_t eventsAfter = 0;
    long tries = 0;
};

// The failing game `events` (as the session kept them) shrunk, played once
// more for its script and what it asked of the engine.
Shrunk shrinkFailure(const Options& options, const std::vector<Event>& events,
                     const std::string& failure);

}  // namespace monkey
