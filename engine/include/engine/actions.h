#pragma once
// Timed actions. Builders return values, so a line reads like the behaviour:
//
//   tool->run(sequence(moveTo(2.0, home), call([this] { computeHitRects(); })));
//
// Time is a double in seconds. A timed step that reaches its duration
// finishes in that frame, and its leftover time flows into the next step of
// its sequence (two 0.5 s steps end exactly on frame 60 at 1/60 s, and a
// repeatForever of them never drifts). Instant steps (call, show, hide) run
// as soon as they are reached. A timed step takes its start value when it
// starts (moveTo moves from wherever the node is at that moment).

#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class ActionImpl;  // engine internal: one running step

// Move-only: an action runs on exactly one node.
class Action {
public:
    explicit Action(std::unique_ptr<ActionImpl> impl);
    Action(Action&&) noexcept;
    Action& operator=(Action&&) noexcept;
    ~Action();

    std::unique_ptr<ActionImpl> release();
    ActionImpl* get() const { return impl_.get(); }

private:
    std::unique_ptr<ActionImpl> impl_;
};

Action moveTo(double seconds, Vec2 target);
Action scaleTo(double seconds, float scale);
Action rotateTo(double seconds, float degrees);  // clockwise positive
Action tintTo(double seconds, Color3 color);
Action fadeIn(double seconds);   // opacity to 255
Action fadeOut(double seconds);  // opacity to 0
Action fadeTo(double seconds, uint8_t opacity);
Action delay(double seconds);
Action call(std::function<void()> fn);
Action show();
Action hide();
Action sequence(std::vector<Action> steps);
Action repeatForever(Action action);

template <class... Steps>
Action sequence(Action first, Steps&&... rest) {
    std::vector<Action> steps;
    steps.reserve(1 + sizeof...(rest));
    steps.push_back(std::move(first));
    (steps.push_back(std::forward<Steps>(rest)), ...);
    return sequence(std::move(steps));
}

}  // namespace engine
