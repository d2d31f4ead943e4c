#pragma once
// The touches a scripted player makes, shared by the benchmark and the
// play-through tests: for each activity a few gestures that bring its scene
// to a moment in the middle of its task (a tool in hand, layers half shown),
// and the gestures that finish each task. One script serves every customer:
// it works the union of their regions.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/core.h"
#include "engine/geometry.h"
#include "game/customers/customer.h"

namespace playing {

// One gesture. Points are design points; every move is a frame apart, as a
// finger sliding over a 60 Hz screen.
struct Gesture {
    enum Kind {
        wait,    // `seconds` of frames
        tap,     // down, a frame, up at `from`
        stroke,  // down at `from`, a move to each of `path`, then up unless `hold`
        stage,   // frames until the scene celebrates a finished stage, `seconds` at most
    };
    Kind kind = wait;
    double seconds = 0;
    engine::Vec2 from;
    std::vector<engine::Vec2> path;
    bool hold = false;  // the finger stays down (the tool stays in hand)
    // The finger lifts as soon as the scene celebrates a finished stage:
    // `path` is then only the most it will rub.
    bool untilStageDone = false;
};

using Script = std::vector<Gesture>;

Gesture waitFor(double seconds);
Gesture awaitStage(double atMostSeconds);
Gesture tapAt(engine::Vec2 point);

// The activity of a customer's scene on the road in use; none for the
// other scenes.
std::optional<game::Activity> activityOf(const std::string& sceneName);

// From the scene's first frame to the middle of its task (for a scene of no
// activity, the time its tools would take to come in).
Script midTaskScript(std::optional<game::Activity> activity);
// From the scene's first frame to its task done (its next button shown).
Script finishingScript(std::optional<game::Activity> activity);

// What a script needs of the program that plays it.
struct Player {
    std::function<void()> frame;  // one whole frame
    std::function<void(engine::Vec2)> down;
    std::function<void(engine::Vec2)> move;
    std::function<void(engine::Vec2)> up;
    std::function<std::size_t()> celebrations;  // stages celebrated so far
};

// A scene celebrates a finished stage with its "adjust" sound.
bool isCelebration(const engine::CoreEvent& event);
std::size_t celebrationsIn(const std::vector<engine::CoreEvent>& events);

void play(const Script& script, const Player& player);

}  // namespace playing
