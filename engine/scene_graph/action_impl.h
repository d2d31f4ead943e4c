#pragma once
// The inside of the action system: one running step, and the bookkeeping
// that keeps actions safe while game callbacks stop or start actions in the
// middle of a frame.

#include <cstdint>
#include <memory>

#include "engine/actions.h"

namespace engine {

// A step reached its end when its elapsed time is within this of its
// duration: sums of 1/60 s frames never land exactly on round seconds.
inline constexpr double kTimeTolerance = 1e-7;

// What a step needs from the action it runs in: whether a callback stopped
// it meanwhile (the step then returns at once and touches nothing more).
struct ActionContext {
    bool stopped = false;
};

class ActionImpl {
public:
    virtual ~ActionImpl() = default;
    // Total length in seconds (0 for instant steps, infinity for endless ones).
    virtual double duration() const = 0;
    // Called when the step is reached; timed steps take their start values here.
    virtual void start(Node& target) = 0;
    // Advances by `dt` (which may be a tiny negative leftover). Returns true
    // when the step has finished; `dt` is then set to the exact signed time
    // left over for the next step.
    virtual bool step(Node& target, double& dt, ActionContext& ctx) = 0;
};

// One action running on a node.
class RunningAction {
public:
    RunningAction(std::unique_ptr<ActionImpl> impl, std::uint64_t skipPass)
        : impl_(std::move(impl)), skipPass_(skipPass) {}

    // Returns true when the action has finished or was stopped.
    bool advance(Node& target, double dt, std::uint64_t pass);
    void stop() { ctx_.stopped = true; }
    bool isStopped() const { return ctx_.stopped; }
    bool isDone() const { return done_ || ctx_.stopped; }

private:
    std::unique_ptr<ActionImpl> impl_;
    ActionContext ctx_;
    std::uint64_t skipPass_;  // an action started during an update pass waits for the next one
    bool started_ = false;
    bool done_ = false;
};

// The engine numbers its update passes; actions and updates started while a
// pass runs first advance in the next one.
namespace update_pass {
std::uint64_t current();  // the pass running now, or the last one
bool running();
void begin();
void end();
}  // namespace update_pass

}  // namespace engine
