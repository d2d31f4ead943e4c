/*
 * Cuts a failing game down by replaying ever smaller selections of its events, each in a fresh
 * session. dropWhileFailing() picks what to leave out and knows nothing of the game;
 * shrinkFailure() gives it a test that plays the selection and compares failures by kindOf().
 */
#include "tools/monkey/shrink.h"

#include <algorithm>
#include <cctype>

namespace monkey {
namespace {

// Enough to take a game of a hundred thousand events down to a handful; a
// try replays the game from its start.
constexpr long kMostTries = 4000;

}  // namespace

std::vector<Event> dropWhileFailing(std::vector<Event> events, const FailsAt& failsAt,
                                    long mostTries, long& tries) {
    // Eight events are tried in chunks of 4, 2 and 1; size 1 then repeats until a whole pass drops
    // nothing, as one removal can make another possible.
    for (std::size_t chunk = std::max<std::size_t>(events.size() / 2, 1);;
         chunk = std::max<std::size_t>(chunk / 2, 1)) {
        bool dropped = false;
        for (std::size_t start = 0; start < events.size() && tries < mostTries;) {
            std::vector<Event> rest(events.begin(), events.begin() + static_cast<long>(start));
            rest.insert(rest.end(),
                        events.begin() + static_cast<long>(std::min(start + chunk, events.size())),
                        events.end());
            ++tries;
            // An empty selection counts as not failing, so the last event is never dropped.
            const long at = rest.empty() ? -1 : failsAt(rest);
            if (at < 0) {
                start += chunk;
                continue;
            }
            rest.resize(static_cast<std::size_t>(at) + 1);
            // The start stays put, because the events after the dropped chunk have moved into its
            // place.
            events = std::move(rest);
            dropped = true;
        }
        if (tries >= mostTries || (chunk == 1 && !dropped)) return events;
    }
}

std::string kindOf(const std::string& failure) {
    // The ending names the step, which differs between replays; without one, the whole text is
    // kept.
    std::string text = failure.substr(0, failure.rfind(" (after "));
    std::string kind;
    for (char c : text) {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!digit) kind += c;
        // A run of digits becomes one mark, so "is 255" and "is 7" both give "is #".
        if (digit && (kind.empty() || kind.back() != '#')) kind += '#';
    }
    return kind;
}

Shrunk shrinkFailure(const Options& options, const std::vector<Event>& events,
                     const std::string& failure) {
    const std::string kind = kindOf(failure);
    Coverage unused;
    // Plays the events in a fresh game: where it fails, if it fails so.
    auto play = [&](const std::vector<Event>& some, std::unique_ptr<Session>& game) -> long {
        game.reset();  // the old game's engine goes before the new one is installed
        game = std::make_unique<Session>(options, unused);
        for (std::size_t i = 0; i < some.size(); ++i) {
            if (!game->play(some[i])) return kindOf(game->problem()) == kind ? long(i) : -1;
            if (game->ended()) return -1;
        }
        return -1;
    };
    Shrunk shrunk;
    shrunk.eventsBefore = events.size();
    std::unique_ptr<Session> game;
    const std::vector<Event> kept = dropWhileFailing(
        events, [&](const std::vector<Event>& some) { return play(some, game); }, kMostTries,
        shrunk.tries);
    // The last try may have been a selection that did not fail, so the kept events are played
    // again to make the problem, script and records belong together.
    play(kept, game);
    shrunk.eventsAfter = kept.size();
    shrunk.what = game->problem();
    shrunk.script = game->script();
    shrunk.records = game->records();
    return shrunk;
}

}  // namespace monkey
