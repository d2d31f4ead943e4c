/*
 * Runs timed and instant steps on nodes, alone, in sequence or repeated. The factory functions at
 * the end wrap an ActionImpl in an Action; RunningAction later calls its start() once and then
 * step() each time it advances. Time travels through the `dt` reference: a finished step leaves in
 * it what it did not use, and Sequence and RepeatForever hand that to the next step, so chains do
 * not drift by part of a frame. Game callbacks may stop the action in the middle of a step, which
 * is why the containers look at ctx.stopped after each call into a child.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/node.h"
#include "engine/scene_graph/action_impl.h"

namespace engine {

// Action ---------------------------------------------------------------------

Action::Action(std::unique_ptr<ActionImpl> impl) : impl_(std::move(impl)) {}
Action::Action(Action&&) noexcept = default;
Action& Action::operator=(Action&&) noexcept = default;
Action::~Action() = default;
// Leaves this Action empty. Sequence skips an empty one, and RepeatForever idles on it.
std::unique_ptr<ActionImpl> Action::release() { return std::move(impl_); }

// Update passes ----------------------------------------------------------------

namespace {
std::uint64_t passNumber = 0;
bool passRunning = false;
}  // namespace

namespace update_pass {
std::uint64_t current() { return passNumber; }
bool running() { return passRunning; }
void begin() {
    // Counted up before the pass runs, so real passes start at 1 and 0 is free to mean no pass.
    ++passNumber;
    passRunning = true;
}
void end() { passRunning = false; }
}  // namespace update_pass

bool RunningAction::advance(Node& target, double dt, std::uint64_t pass) {
    if (isDone()) return true;
    // An action started during this pass carries its number and sits the pass out; a `pass` of 0
    // holds nothing back.
    if (pass != 0 && pass == skipPass_) return false;
    if (!started_) {
        started_ = true;
        impl_->start(target);
        if (ctx_.stopped) return true;
    }
    double left = dt;
    // Time left over when the whole action ends stays in the local `left` and is dropped.
    if (impl_->step(target, left, ctx_)) done_ = true;
    return isDone();
}

namespace {

// NaN, infinite and negative lengths become 0. Such a step goes to its end value when first
// advanced, and step() finishes before it would divide by the length.
double sanitizeSeconds(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// A step with a length: it maps its progress 0..1 onto the node.
class TimedAction : public ActionImpl {
public:
    explicit TimedAction(double seconds) : duration_(sanitizeSeconds(seconds)) {}
    double duration() const override { return duration_; }
    void start(Node& target) override {
        elapsed_ = 0;
        begin(target);
    }
    bool step(Node& target, double& dt, ActionContext&) override {
        elapsed_ += dt;
        // With a length of 0.5, 0.49 elapsed and a `dt` of 0.03, the sum is 0.52, so the step ends
        // and passes on 0.02. If the sum falls short by less than the tolerance, the step also
        // ends and `dt` turns slightly negative, which the next step makes up for.
        if (elapsed_ >= duration_ - kTimeTolerance) {
            dt = elapsed_ - duration_;
            apply(target, 1.0);
            return true;
        }
        // The clamp matters at the low end: a negative leftover can put elapsed_ just below 0.
        apply(target, std::clamp(elapsed_ / duration_, 0.0, 1.0));
        return false;
    }

protected:
    virtual void begin(Node&) {}
    virtual void apply(Node&, double progress) = 0;

private:
    double duration_;
    double elapsed_ = 0;
};

// Returns `to` itself at the end, so the node lands on the exact target with no rounding error.
float lerp(float from, float to, double p) {
    return p >= 1.0 ? to : static_cast<float>(from + (to - from) * p);
}

// The bytes widen to int, so fading down does not wrap. From 255 to 0 at half way gives 127.5,
// which rounds to 128.
uint8_t lerpByte(uint8_t from, uint8_t to, double p) {
    if (p >= 1.0) return to;
    return static_cast<uint8_t>(std::lround(from + (to - from) * p));
}

// The start value is read in begin(), not in the constructor, so a move later in a sequence sets
// out from wherever the node is by then. The other timed steps that change a node do the same.
class MoveTo final : public TimedAction {
public:
    MoveTo(double s, Vec2 to) : TimedAction(s), to_(to) {}
    void begin(Node& n) override { from_ = n.position(); }
    void apply(Node& n, double p) override {
        n.setPosition(lerp(from_.x, to_.x, p), lerp(from_.y, to_.y, p));
    }

private:
    Vec2 from_, to_;
};

class ScaleTo final : public TimedAction {
public:
    ScaleTo(double s, float to) : TimedAction(s), to_(to) {}
    void begin(Node& n) override {
        fromX_ = n.scaleX();
        fromY_ = n.scaleY();
    }
    void apply(Node& n, double p) override {
        n.setScale(lerp(fromX_, to_, p), lerp(fromY_, to_, p));
    }

private:
    float fromX_ = 1, fromY_ = 1, to_;
};

// Interpolates the plain number and does not look for the shorter way round: from 350 to 10 it
// passes through 180.
class RotateTo final : public TimedAction {
public:
    RotateTo(double s, float to) : TimedAction(s), to_(to) {}
    void begin(Node& n) override { from_ = n.rotation(); }
    void apply(Node& n, double p) override { n.setRotation(lerp(from_, to_, p)); }

private:
    float from_ = 0, to_;
};

class TintTo final : public TimedAction {
public:
    TintTo(double s, Color3 to) : TimedAction(s), to_(to) {}
    void begin(Node& n) override { from_ = n.color(); }
    void apply(Node& n, double p) override {
        n.setColor({lerpByte(from_.r, to_.r, p), lerpByte(from_.g, to_.g, p),
                    lerpByte(from_.b, to_.b, p)});
    }

private:
    Color3 from_, to_;
};

class FadeTo final : public TimedAction {
public:
    FadeTo(double s, uint8_t to) : TimedAction(s), to_(to) {}
    void begin(Node& n) override { from_ = n.opacity(); }
    void apply(Node& n, double p) override { n.setOpacity(lerpByte(from_, to_, p)); }

private:
    uint8_t from_ = 255, to_;
};

class Delay final : public TimedAction {
public:
    using TimedAction::TimedAction;
    void apply(Node&, double) override {}
};

// Steps that take no time: they run when reached and pass the time on.
class InstantAction final : public ActionImpl {
public:
    explicit InstantAction(std::function<void(Node&)> fn) : fn_(std::move(fn)) {}
    double duration() const override { return 0; }
    void start(Node&) override {}
    // `dt` is left untouched, so the next step in a sequence gets the whole of it within the same
    // frame.
    bool step(Node& target, double&, ActionContext&) override {
        if (fn_) fn_(target);
        return true;
    }

private:
    std::function<void(Node&)> fn_;
};

class Sequence final : public ActionImpl {
public:
    explicit Sequence(std::vector<Action> steps) {
        for (auto& s : steps) {
            if (auto impl = s.release()) steps_.push_back(std::move(impl));
        }
        // One endless step makes the sum infinite.
        for (const auto& s : steps_) duration_ += s->duration();
    }
    double duration() const override { return duration_; }
    void start(Node&) override {
        index_ = 0;
        started_ = false;
    }
    // Several steps can finish in one call, each starting with the time the one before left over.
    // An empty sequence finishes at once and leaves `dt` as it was.
    bool step(Node& target, double& dt, ActionContext& ctx) override {
        while (index_ < steps_.size()) {
            ActionImpl& current = *steps_[index_];
            if (!started_) {
                started_ = true;
                current.start(target);
                if (ctx.stopped) return true;
            }
            const bool finished = current.step(target, dt, ctx);
            if (ctx.stopped) return true;
            if (!finished) return false;
            ++index_;
            started_ = false;
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<ActionImpl>> steps_;
    double duration_ = 0;
    std::size_t index_ = 0;
    bool started_ = false;
};

class RepeatForever final : public ActionImpl {
public:
    explicit RepeatForever(std::unique_ptr<ActionImpl> body) : body_(std::move(body)) {}
    double duration() const override { return std::numeric_limits<double>::infinity(); }
    void start(Node& target) override {
        if (body_) body_->start(target);
    }
    bool step(Node& target, double& dt, ActionContext& ctx) override {
        // Without a body it stays running and does nothing until it is stopped.
        if (!body_) return false;
        // A body that takes (almost) no time runs once a frame instead of
        // spinning for ever inside one frame.
        const bool instantBody = body_->duration() < kMinBodySeconds;
        // A body of 0.1 s given 0.25 s runs two full cycles and begins a third with 0.05 s. The
        // cycle cap bounds the work when a very short body meets a long frame; the time still left
        // is then dropped.
        for (int cycle = 0;; ++cycle) {
            if (!body_->step(target, dt, ctx)) return ctx.stopped;
            if (ctx.stopped) return true;
            // Restarted before returning too, so the next frame steps a fresh cycle, and timed
            // steps take new start values.
            body_->start(target);
            if (ctx.stopped) return true;
            if (instantBody || cycle >= kMaxCyclesPerFrame) return false;
        }
    }

private:
    static constexpr double kMinBodySeconds = 1e-6;
    static constexpr int kMaxCyclesPerFrame = 10000;
    std::unique_ptr<ActionImpl> body_;
};

template <class T, class... Args>
Action make(Args&&... args) {
    return Action(std::make_unique<T>(std::forward<Args>(args)...));
}

}  // namespace

Action moveTo(double seconds, Vec2 target) { return make<MoveTo>(seconds, target); }
Action scaleTo(double seconds, float scale) { return make<ScaleTo>(seconds, scale); }
Action rotateTo(double seconds, float degrees) { return make<RotateTo>(seconds, degrees); }
Action tintTo(double seconds, Color3 color) { return make<TintTo>(seconds, color); }
// Fades from the opacity the node has, not from 0, so a node already at 255 just waits out the
// time.
Action fadeIn(double seconds) { return make<FadeTo>(seconds, uint8_t{255}); }
Action fadeOut(double seconds) { return make<FadeTo>(seconds, uint8_t{0}); }
Action fadeTo(double seconds, uint8_t opacity) { return make<FadeTo>(seconds, opacity); }
Action delay(double seconds) { return make<Delay>(seconds); }

Action call(std::function<void()> fn) {
    return make<InstantAction>([fn = std::move(fn)](Node&) {
        if (fn) fn();
    });
}
Action show() {
    return make<InstantAction>([](Node& n) { n.setVisible(true); });
}
Action hide() {
    return make<InstantAction>([](Node& n) { n.setVisible(false); });
}

Action sequence(std::vector<Action> steps) { return make<Sequence>(std::move(steps)); }
Action repeatForever(Action action) { return make<RepeatForever>(action.release()); }

}  // namespace engine
