#pragma once
// The monkey: plays the real game on the headless engine with seeded
// pseudo-random gestures, far faster than real time, and checks after every
// step and every event what must hold whatever a child does. The same seed
// gives the same run. When something breaks it keeps the replay script of
// the game that broke (the desktop program's script language), so
//   barbershop --headless --script FILE [--scene NAME]
// plays it again.

#include <cstdint>
#include <optional>
#include <string>

#include "tools/monkey/probe.h"

namespace monkey {

struct Options {
    std::uint32_t seed = 1;
    long events = 10000;
    std::string scene;      // start every game here instead of the splash
    std::string assetsDir;  // must be set
    // For checking the monkey itself: act as if the checks failed after this
    // event (1-based), so the replay of a failure can be tried; 0: never.
    long failAfter = 0;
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
    // held).
    std::string replayScript;
};

Report run(const Options& options);

// The summary the program prints: figures, coverage and the outcome.
std::string describe(const Options& options, const Report& report);

}  // namespace monkey
