// The monkey is only useful if a failure it reports can be played again:
// the same seed must give the same run, and the replay script it writes
// must make the desktop program's replay ask the engine for the very same
// scenes, store writes and host messages. Its checks must also catch what
// they are there for.

#include "tools/monkey/monkey.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/core.h"
#include "engine/scene.h"
#include "host/common/command_line.h"
#include "host/desktop/replay.h"
#include "host/desktop/script.h"
#include "support/headless_fixture.h"
#include "tests/fuzz/loader_checks.h"
#include "tools/monkey/probe.h"
#include "tools/monkey/shrink.h"

namespace {

// Options for one run. A run that ends without a failure would leave the tests no script to
// compare, so the stop is asked for at the last event.
monkey::Options optionsFor(std::uint32_t seed, long events, const char* scene) {
    monkey::Options o;
    o.seed = seed;
    o.events = events;
    o.scene = scene;
    o.assetsDir = testing_support::assetsDir();
    o.failAfter = events;  // so the run ends with its replay script
    return o;
}

// The value of "field":"..." or "field":number in one trace line.
std::string field(const std::string& line, const std::string& name) {
    // The quotes and colon are part of the search, so asking for "name" cannot match the tail of a
    // longer field name. On "value":3} the result is 3, and a field the line lacks gives an empty
    // string.
    const std::string key = "\"" + name + "\":";
    const auto at = line.find(key);
    if (at == std::string::npos) return {};
    auto start = at + key.size();
    if (line[start] == '"') {
        const auto end = line.find('"', start + 1);
        return line.substr(start + 1, end - start - 1);
    }
    // A bare number ends at the next comma or closing brace.
    const auto end = line.find_first_of(",}", start);
    return line.substr(start, end - start);
}

// The trace's scene, store and host records in the monkey's own words.
std::vector<std::string> recordsOf(const std::string& trace) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < trace.size()) {
        const auto end = trace.find('\n', start);
        const std::string line = trace.substr(start, end - start);
        const std::string type = field(line, "type");
        if (type == "scene") out.push_back("scene " + field(line, "name"));
        if (type == "host") out.push_back("host " + field(line, "message"));
        if (type == "store")
            out.push_back("store " + field(line, "key") + "=" + field(line, "value"));
        // The last line may lack a newline. Stopping here matters: npos + 1 wraps to 0, and the
        // loop would start the trace over.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// One seeded run: how many events it plays and the scene it starts in.
struct MonkeyRun {
    std::uint32_t seed;
    long events;
    const char* scene;
};

class MonkeyReplay : public ::testing::TestWithParam<MonkeyRun> {};

// Plays one seed twice and a neighbouring seed once, then feeds the first run's script to the
// desktop replay and compares what both asked the engine for.
TEST_P(MonkeyReplay, TheSameSeedPlaysTheSameRunAndItsScriptPlaysItAgain) {
    const MonkeyRun& r = GetParam();
    const monkey::Report first = monkey::run(optionsFor(r.seed, r.events, r.scene));
    const monkey::Report again = monkey::run(optionsFor(r.seed, r.events, r.scene));
    ASSERT_TRUE(first.failure.has_value());
    // The failure must be the requested stop; any other text means the monkey met a real problem
    // on the way.
    EXPECT_EQ(first.failure->what, "stopped on request");
    EXPECT_EQ(first.replayScript, again.replayScript);
    // Guards against a script that ignores the seed, which would pass the equality above
    // trivially.
    EXPECT_NE(first.replayScript,
              monkey::run(optionsFor(r.seed + 1, r.events, r.scene)).replayScript);
    // Two nearly empty record lists would also compare equal at the end, so the run has to have
    // done something first.
    ASSERT_GT(first.records.size(), 3u) << "the run never got anywhere";

    const host::ScriptResult script = host::parseScript(first.replayScript, "monkey.script");
    // The message is built only on failure, so errors.front() is not reached with an empty list.
    ASSERT_TRUE(script.ok()) << script.errors.front();
    // Has to stay in scope until the trace written into it has been read back below.
    const loader_checks::ScratchFolder folder;
    host::CommandLine options;
    options.mode = host::Mode::Headless;
    options.assetsDir = testing_support::assetsDir();
    options.scene = r.scene;
    // Starting straight in a customer's scene skips the choice that would have stored "final", so
    // the replay is given it as a setting. Customer 0 is valid, hence >= 0; a negative result
    // means the scene belongs to no customer.
    if (const int customer = monkey::customerOf(r.scene); customer >= 0)
        options.settings.push_back({"final", customer});
    options.tracePath = folder.path() + "/trace.jsonl";
    ASSERT_EQ(host::runReplay(options, script.commands), 0);
    // Compared as ordered lists, so a missing, extra or swapped record fails as surely as a wrong
    // value.
    EXPECT_EQ(recordsOf(loader_checks::readFile(options.tracePath)), first.records);
}

INSTANTIATE_TEST_SUITE_P(Runs, MonkeyReplay,
                         ::testing::Values(MonkeyRun{5, 600, ""}, MonkeyRun{9, 300, "Play7"}),
                         [](const auto& info) {
                             // Test names must be unique and free of punctuation, so the parts are
                             // joined with an underscore: seed 9 in Play7 gives seed9_Play7. A run
                             // with no scene gets no suffix.
                             return "seed" + std::to_string(info.param.seed) +
                                    (info.param.scene[0] ? std::string("_") + info.param.scene
                                                         : "");
                         });

// For a store event the name is the key and value the number stored; for scene and log events the
// name carries the scene or the whole log line.
engine::CoreEvent event(const char* type, const char* name, int value = 0) {
    engine::CoreEvent e;
    e.type = type;
    e.name = name;
    e.value = value;
    return e;
}

// A batch of events the probe must object to, and what is wrong with it. The text doubles as the
// test's name, so no two may become equal once punctuation is replaced.
struct Wrong {
    const char* what;
    std::vector<engine::CoreEvent> events;
};

class MonkeyChecks : public ::testing::TestWithParam<Wrong> {};

TEST_P(MonkeyChecks, CatchWhatTheGameMustNeverDo) {
    monkey::Coverage coverage;
    monkey::Probe probe(coverage);
    // The same probe first has to accept a good batch, so a probe that objects to everything fails
    // too. These values sit at the edge of what is allowed: customer 3 passes where 4 must not,
    // and style 16 passes for customer 3 but not for customer 1.
    EXPECT_EQ(probe.recorded({event("store", "final", 3), event("store", "id", 16),
                              event("scene", "Play1"), event("log", "private >> showSlotB")},
                             nullptr),
              "");
    EXPECT_NE(probe.recorded(GetParam().events, nullptr), "") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Wrongs, MonkeyChecks,
    ::testing::Values(Wrong{"a customer past the fourth", {event("store", "final", 4)}},
                      Wrong{"a negative customer", {event("store", "final", -1)}},
                      Wrong{"beard style 0", {event("store", "id", 0)}},
                      Wrong{"beard style 17", {event("store", "id", 17)}},
                      Wrong{"the second customer's sixteenth style",
                            {event("store", "final", 1), event("store", "id", 16)}},
                      Wrong{"a key the game does not keep", {event("store", "score", 1)}},
                      Wrong{"a scene that does not exist", {event("scene", "Play18")}},
                      Wrong{"a file the assets lack", {event("log", "cannot load picture x.png")}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // gtest names allow no spaces or apostrophes. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Once no fade runs, every node alive must belong to the running scene.
TEST(MonkeyChecks, ANodeAliveOutsideTheRunningSceneIsALeak) {
    monkey::Coverage coverage;
    monkey::Probe probe(coverage);
    engine::Scene scene("Home");
    // The child belongs to the scene, so the scene and its child together are no leak.
    scene.addChild(std::make_unique<engine::Node>());
    EXPECT_EQ(probe.nodesAlive(&scene, false), "");
    // Alive but never added to the scene, which is how a node left behind by an old scene looks.
    const engine::Node leftOver;
    EXPECT_NE(probe.nodesAlive(&scene, false), "");
    EXPECT_EQ(probe.nodesAlive(&scene, true), "") << "during a fade the old scene is still alive";
}

// An activity scene's state as the probe sees it after an event.
TEST(MonkeyChecks, AnActivityHoldsOneToolAtATimeAndShowsItsLevels) {
    // These stand for layers by address only; two levels given the same node share a layer.
    const engine::Node foam, water;
    auto level = [](const char* what, int value, int shown, const engine::Node& layer,
                    bool atRest = true) {
        game::ShownLevel l;
        l.what = what;
        l.level = value;
        l.opacity = shown;
        l.atRest = atRest;
        l.layer = &layer;
        return l;
    };
    struct Case {
        const char* what;
        game::ActivityState state;
        bool holds;
    };
    // In the two out-of-range cases the opacity is what a byte would wrap to: 260 - 256 = 4 and -5
    // + 256 = 251. Comparing only the low eight bits of level and opacity would let them pass, so
    // the range itself has to be checked.
    const Case cases[] = {
        {"a tool in hand, busy", {{"towel"}, true, {level("foam 1", 120, 120, foam)}}, true},
        {"busy with nothing in hand (a squeeze)", {{}, true, {}}, true},
        {"two tools in hand", {{"towel", "shower"}, true, {}}, false},
        {"a tool in hand, not busy", {{"comb"}, false, {}}, false},
        {"a level past full", {{}, false, {level("foam 1", 260, 4, foam)}}, false},
        {"a level below empty", {{}, false, {level("foam 1", -5, 251, foam)}}, false},
        {"a layer showing another level", {{}, false, {level("water 1", 235, 255, water)}}, false},
        {"a layer still fading", {{}, false, {level("water 1", 255, 128, water, false)}}, true},
        {"a shared layer showing the other level",
         {{}, false, {level("stubble 1", 255, 40, water), level("stubble 2", 40, 40, water)}},
         true},
    };
    monkey::Coverage coverage;
    monkey::Probe probe(coverage);
    for (const Case& c : cases) {
        // An empty answer means the state is fine, so it must be empty exactly for the cases
        // marked as holding.
        EXPECT_EQ(probe.activity("Play5", c.state).empty(), c.holds) << c.what;
    }
    // Stubble 1 is at 255 while the shared layer shows stubble 2's 40. The count covers all the
    // cases above, so none of the others may add to it.
    EXPECT_EQ(coverage.sharedLayerDifferences["Play5 stubble 1"], 1)
        << "a shared layer is reported, not failed";
}

// The back key right after the shower's last stroke: the water was fading
// in when the key froze the scene, which then fades out as it stands. Once
// the scene has handed over its layers are no longer judged; before, the
// same picture is a fault.
TEST(MonkeyChecks, AFrozenSceneOnItsWayOutIsNotJudged) {
    const engine::Scene wash("Play5");
    const engine::Node water;
    game::ShownLevel frozen;
    frozen.what = "water 1";
    frozen.level = 255;
    frozen.opacity = 34;
    frozen.layer = &water;
    const game::ActivityState state{{}, false, {frozen}};
    monkey::Coverage coverage;
    monkey::Probe probe(coverage);
    ASSERT_EQ(probe.recorded({}, &wash), "");
    EXPECT_NE(probe.activity("Play5", state), "") << "a layer at rest showing another level";
    ASSERT_EQ(probe.recorded({event("scene", "Home")}, &wash), "");
    EXPECT_EQ(probe.activity("Play5", state), "") << "judged on its way out";
    frozen.level = 256;
    EXPECT_NE(probe.activity("Play5", {{}, false, {frozen}}), "") << "a level past full still is";
}

// A failure is shrunk to the events it needs: the game that reaches the
// shave scene (a failure on request, treated as a real one) comes out as a
// short script, which the desktop program plays to that same scene, asking
// the engine what the monkey's game asked.
TEST(MonkeyShrinking, AFailingGameIsShrunkToAShortReplayThatStillFails) {
    monkey::Options o = optionsFor(3, 30000, "");
    o.failAfter = 0;
    o.failIn = "Play3";
    const monkey::Report r = monkey::run(o);
    ASSERT_TRUE(r.failure.has_value());
    EXPECT_EQ(r.failure->what, "reached Play3 on request");
    EXPECT_LT(r.scriptEvents * 10, r.gameEvents) << "hardly shrunk";
    EXPECT_NE(r.replayScript.find("that still fail the same way:\n#   reached Play3 on request"),
              std::string::npos)
        << r.replayScript.substr(0, 400);
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back(), "scene Play3");

    const host::ScriptResult script = host::parseScript(r.replayScript, "monkey.script");
    ASSERT_TRUE(script.ok()) << script.errors.front();
    const loader_checks::ScratchFolder folder;
    host::CommandLine options;
    options.mode = host::Mode::Headless;
    options.assetsDir = testing_support::assetsDir();
    options.tracePath = folder.path() + "/trace.jsonl";
    ASSERT_EQ(host::runReplay(options, script.commands), 0);
    EXPECT_EQ(recordsOf(loader_checks::readFile(options.tracePath)), r.records);
}

// Dropping halves, then quarters, down to single events, while the rest
// still fails: two events that fail only together, in their order, are all
// that is left, and what follows the failure goes.
TEST(MonkeyShrinking, DropsEveryEventTheFailureDoesNotNeed) {
    std::vector<monkey::Event> events;
    for (long n = 1; n <= 200; ++n) events.push_back({n, {}});
    const monkey::FailsAt failsAt = [](const std::vector<monkey::Event>& some) -> long {
        bool sawFirst = false;
        for (std::size_t i = 0; i < some.size(); ++i) {
            sawFirst = sawFirst || some[i].number == 37;
            if (sawFirst && some[i].number == 150) return static_cast<long>(i);
        }
        return -1;
    };
    long tries = 0;
    const auto kept = monkey::dropWhileFailing(events, failsAt, 10000, tries);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].number, 37);
    EXPECT_EQ(kept[1].number, 150);
    EXPECT_LT(tries, 200) << "far more tries than a halving search needs";
    EXPECT_EQ(
        monkey::kindOf("Play13's water 1 level is 255 but its layer shows 162 (after a frame)"),
        "Play#'s water # level is # but its layer shows #");
}

}  // namespace
