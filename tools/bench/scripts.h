#pragma once
// The touches the benchmark plays: for each scene family a few gestures that
// bring it to a moment in the middle of its task (a tool in hand, layers half
// shown), and the gestures that finish each task for the play-through.

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/core.h"
#include "engine/geometry.h"

namespace bench {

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

// The families by the scene's number: 1 wash, 2 dry, 3 shave, 0 style.
enum class Family { wash, dry, shave, style, other };
Family familyOf(const std::string& sceneName);

// From the scene's first frame to the middle of its task.
Script midTaskScript(Family family);
// From the scene's first frame to its task done (its next button shown).
Script finishingScript(Family family);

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

}  // namespace bench
