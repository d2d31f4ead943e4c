/*
 * Plays a run of numbered random events as a series of games, and turns the outcome into a report
 * and its text. For each event the loop looks at the running scene, lets the gesture generator
 * choose steps for it and has the current session play them; when a game ends, the next event
 * opens a new one. The first failure ends the run, and its session is handed over to be made into
 * a replay script, shrunk where possible and headed by comment lines.
 */
#include "tools/monkey/monkey.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "game/customers/customer.h"
#include "host/desktop/script.h"
#include "tools/monkey/gestures.h"
#include "tools/monkey/session.h"
#include "tools/monkey/shrink.h"

namespace monkey {
namespace {

// Used only to turn frames into minutes of play for the summary.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Doubles as a marker: keepReplay compares the failure text with it to tell a requested stop from
// a failed check.
constexpr const char* kStoppedOnRequest = "stopped on request";

// The desktop program's options that start a game as the monkey does.
std::string startOptions(const Options& o) {
    // The result is appended straight after the script's file name, so each option brings its own
    // leading space. A negative customer number means the scene belongs to no customer, and
    // nothing is set.
    if (o.scene.empty()) return {};
    std::string text = " --scene " + o.scene;
    if (const int customer = customerOf(o.scene); customer >= 0)
        text += " --set final=" + std::to_string(customer);
    return text;
}

// Repeats the seed, event count and scene only; the assets folder and the two --fail options are
// left out.
std::string commandLine(const Options& o) {
    std::string text = "barbershop-monkey --seed " + std::to_string(o.seed) + " --events " +
                       std::to_string(o.events);
    if (!o.scene.empty()) text += " --scene " + o.scene;
    return text;
}

// Each branch ends where " Play it again with" can follow on a line that already starts with '#'.
// Equal event counts are described as the unshrunk game, even if shrinking was tried and removed
// nothing.
std::string replayHeader(const Options& o, const Failure& f, const Report& r,
                         const std::string& shortFailure) {
    std::string text = "# " + commandLine(o) + "\n";
    text += "# failed at event " + std::to_string(f.event) + ": " + f.what + "\n";
    if (r.scriptEvents == r.gameEvents) {
        text += "# This is the game that failed, from its start.";
    } else {
        text += "# This is the game that failed, shrunk from its " + std::to_string(r.gameEvents) +
                " events to " + std::to_string(r.scriptEvents) +
                " that still fail the same way:\n#   " + shortFailure + "\n#";
    }
    // Beyond what the game reads, the script would only be refused.
    if (r.replayScript.size() > host::ScriptLimits{}.bytes) {
        return text + " It is larger than the game plays (4 MiB): see the events it keeps.\n";
    }
    text += " Play it again with\n";
    text += "#   barbershop --headless --script THIS_FILE" + startOptions(o);
    return text + "\n";
}

// What the failing game keeps for its replay: the game itself, or shrunk to
// what still fails the same way. The game goes first: every node alive must
// belong to the game the shrinking plays.
void keepReplay(const Options& o, std::unique_ptr<Session> session, Report& r) {
    const Failure& f = *r.failure;
    // A copy, because the list is still needed for shrinking after the session is destroyed.
    const std::vector<Event> events = session->events();
    r.gameEvents = r.scriptEvents = events.size();
    r.replayScript = session->script();
    r.records = session->records();
    session.reset();
    std::string shortFailure;
    // A requested stop has no failing check to reproduce, so the whole game is kept as its replay.
    if (f.what != kStoppedOnRequest) {
        Options again = o;
        again.failAfter = 0;  // counts the run's events, which the shrunk game has not
        const Shrunk shrunk = shrinkFailure(again, events, f.what);
        r.replayScript = shrunk.script;
        r.records = shrunk.records;
        r.scriptEvents = shrunk.eventsAfter;
        shortFailure = shrunk.what;
    }
    // The header is built while replayScript still holds the bare script, so its size test
    // measures the script without the header.
    r.replayScript = replayHeader(o, f, r, shortFailure) + r.replayScript;
}

}  // namespace

int customerOf(const std::string& scene) { return game::customerOfScene(scene); }

// The gesture generator outlives the sessions, so one random sequence runs through all games and
// the seed settles the whole run. Event numbers also run on from game to game.
Report run(const Options& options) {
    Report report;
    Gestures gestures(options.seed);
    std::unique_ptr<Session> session;
    std::int64_t framesOfEndedGames = 0;
    for (long event = 1; event <= options.events && !report.failure; ++event) {
        if (!session) {
            session = std::make_unique<Session>(options, report.coverage);
            ++report.games;
        }
        const bool ok = session->play({event, gestures.next(viewOf(session->running()))});
        report.events = event;
        // A real failure at the same event takes precedence over the requested stop.
        if (ok && event == options.failAfter) {
            report.failure = Failure{event, kStoppedOnRequest};
        } else if (!ok) {
            report.failure = Failure{event, session->problem()};
        }
        // Frames are added before the session is moved away or reset, after which they could no
        // longer be read.
        if (report.failure || session->ended()) framesOfEndedGames += session->frames();
        if (report.failure) {
            keepReplay(options, std::move(session), report);
        } else if (session->ended()) {
            session.reset();
        }
    }
    // Adds the game still open when the events ran out. With ended games of 900 and 600 frames and
    // an open one of 300, the total is 1800. After a failure the pointer is null from the move, so
    // that game is not counted twice.
    report.frames = framesOfEndedGames + (session ? session->frames() : 0);
    return report;
}

// Minutes are cut to whole ones: 5400 frames are 90 seconds and show as 1.
std::string describe(const Options& options, const Report& r) {
    std::ostringstream out;
    const Coverage& c = r.coverage;
    out << commandLine(options) << "\n";
    out << "  events " << r.events << ", frames " << r.frames << " ("
        << static_cast<long>(static_cast<double>(r.frames) * kFrameSeconds / 60)
        << " minutes of play), games " << r.games << "\n";
    out << "  scenes visited:";
    for (const auto& [name, n] : c.visits) out << " " << name << "=" << n;
    out << "\n  scenes finished:";
    for (const auto& [name, n] : c.finished) out << " " << name << "=" << n;
    out << "\n  full play-throughs (selection to the final scene): " << c.playThroughs << "\n";
    out << "  hand-overs dropped while another ran: " << c.droppedHandOvers
        << ", released scenes seen to take all their nodes: " << c.releasesChecked << "\n";
    out << "  largest scene: " << c.mostNodes << " nodes, " << c.mostActions
        << " actions; most actions on one node: " << c.mostActionsOnOneNode << " (" << c.busiestNode
        << ")\n";
    out << "  activity states checked: " << c.activityLooks << "\n";
    for (const auto& [what, n] : c.sharedLayerDifferences)
        out << "  a shared layer showed another level than " << what << " (" << n << "x)\n";
    out << "  host messages:";
    for (const auto& [name, n] : c.hostMessages) out << " " << name << "=" << n;
    out << "\n";
    for (const auto& [text, n] : c.otherLogLines) out << "  log (" << n << "x): " << text << "\n";
    if (r.failure) {
        // The event number counts through the whole run, while the figures below count only the
        // failing game's events, so they can be much smaller.
        out << "FAILED at event " << r.failure->event << " (seed " << options.seed
            << "): " << r.failure->what << "\n";
        out << "  its replay keeps " << r.scriptEvents << " of the failing game's " << r.gameEvents
            << " events\n";
    } else {
        out << "ok\n";
    }
    return out.str();
}

}  // namespace monkey
