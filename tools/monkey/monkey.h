#pragma once
// The monkey: plays the real game on the headless engine with seeded
// pseudo-random gestures, far faster than real time, and checks after every
// step and every event what must hold whatever a child does. The same seed
// gives the same run. When something breaks it keeps the replay script of
// the game that broke (the desktop program's script language), shrunk to the
// events it needs to break the same way, so
//   barbershop --headless --script FILE [--scene NAME]
// plays it again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/monkey/probe.h"

namespace monkey {

struct Options {
    std::uint32_t seed = 1;
    long events = 10000;
    // Start every game here instead of the splash. An activity scene is
    // started as the game reaches it: with its customer chosen (as
    // `--set final=K` does for the desktop program).
    std::string scene;
    std::string assetsDir;  // must be set
    // For checking the monkey itself: act as if the checks failed after this
    // event (1-based), so the replay of a failure can be tried; 0: never.
    long failAfter = 0;
    // The same, once this scene is running after an event (a failure that
    // is shrunk, as a real one is); empty: never.
    std::string failIn;
};

struct Failure {
    long event = 0;  // 1-based
    std::string what;
};

struct Report {
    long events = 0;
    std::int64_t frames = 0;
    long games = 0;
    Coverage coverage;
    std::optional<Failure> failure;
    // The steps of the game that failed, as a replay script (empty when all
    // held), and what that game asked of the engine, in order: "scene NAME",
    // "store KEY=VALUE" and "host MESSAGE" (a replay of the script must ask
    // the same). A real failure's game is shrunk first to the events it
    // needs to fail the same way (a stop on request after an event is kept
    // whole).
    std::string replayScript;
    std::vector<std::string> records;
    std::size_t gameEvents = 0;    // the failing game's events
    std::size_t scriptEvents = 0;  // of them, those in the script
};

Report run(const Options& options);

// The customer (0 for the first) whose activity scene `scene` is, as the
// customer table says, or -1 for any other scene.
int customerOf(const std::string& scene);

// The summary the program prints: figures, coverage and the outcome.
std::string describe(const Options& options, const Report& report);

}  // namespace monkey
