#pragma once
// One customer's road as the benchmark plays it, from the splash through
// the home scene, the selection and his four scenes to the final picture:
// the touches of the benchmark's scripts, every frame a whole frame of the
// game. Whoever walks it says what a frame is (stepped and drawn, timed or
// checked).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/customers/customer.h"
#include "session.h"

namespace bench {

struct RoadSteps {
    // The splash is running, before its first frame.
    std::function<void()> started;
    // One frame: the engine stepped, then whatever the walker does with it.
    std::function<void()> frame;
    // A touch (or the start) handed to the engine, between frames.
    std::function<void(const std::function<void()>&)> input;
    // Stages celebrated so far (a script's rubbing stops at the next one).
    std::function<std::size_t()> celebrations;
};

// Walks `customer`'s road on `s`; returns the scenes it visits. Where a
// script did not finish a task, the next button was shown by hand, and
// `notes` says so.
std::string walkRoad(Session& s, const game::Customer& customer, const RoadSteps& steps,
                     std::vector<std::string>& notes);

}  // namespace bench
