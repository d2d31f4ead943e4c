#include "tools/monkey/session.h"

#include <cmath>

#include "engine/engine.h"
#include "game/shell/game_application.h"

namespace monkey {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

engine::Vec2 point(const Step& s) { return {static_cast<float>(s.x), static_cast<float>(s.y)}; }

}  // namespace

Session::Session(const Options& options, Coverage& coverage)
    : probe_(coverage), failIn_(options.failIn) {
    engine::headless::Options o;
    o.app = game::appInfo();
    o.assetsDir = options.assetsDir;
    eng_ = engine::headless::HeadlessEngine::create(o);
    engine::install(eng_.get());
    if (const int customer = customerOf(options.scene); customer >= 0)
        eng_->store().setInt("final", customer);
    game::setMusicState(1);  // as in a fresh process
    game::GameApplication& app = game::nativeStart();
    app.setFirstScene(options.scene);
    eng_->launch(app);
    problem_ = look("the start");
}

Session::~Session() {
    // Released scenes may still reach the engine, so it goes while installed.
    eng_.reset();
    engine::install(nullptr);
}

bool Session::play(const Event& event) {
    events_.push_back({event.number, {}});
    bool ok = problem_.empty();
    for (const Step& step : event.steps) {
        if (!ok) break;
        events_.back().steps.push_back(step);
        ok = perform(step);
    }
    ok = problem_.empty() && (ended() || afterEvent());
    if (ok && !failIn_.empty() && running() && running()->name == failIn_)
        problem_ = "reached " + failIn_ + " on request";
    return problem_.empty();
}

std::string Session::script() const {
    std::string text;
    for (const Event& event : events_) {
        text += "# event " + std::to_string(event.number) + "\n";
        for (const Step& step : event.steps) text += scriptLine(step) + "\n";
    }
    return text;
}

// Performs one step and looks at what it did; false when something is wrong
// or the game has ended.
bool Session::perform(const Step& step) {
    const std::string sceneBefore = running() ? running()->name : std::string();
    switch (step.kind) {
        case StepKind::Down: eng_->touchDown(point(step), step.finger); break;
        case StepKind::Move: eng_->touchMove(point(step), step.finger); break;
        case StepKind::Up: eng_->touchUp(point(step), step.finger); break;
        case StepKind::Back: eng_->key(engine::Key::Back); break;
        case StepKind::Background: eng_->background(); break;
        case StepKind::Foreground: eng_->foreground(); break;
        case StepKind::Frames: return advance(step.count);
    }
    problem_ = look(scriptLine(step));
    if (problem_.empty() && ended() && !(step.kind == StepKind::Back && sceneBefore == "Home"))
        problem_ = "the game ended in " + sceneBefore + " without the home scene's back key";
    return problem_.empty() && !ended();
}

bool Session::afterEvent() {
    problem_ = probe_.tree(running());
    if (const game::ActivityScene* activity = game::layerOf<const game::ActivityScene>(running());
        problem_.empty() && activity)
        problem_ = probe_.activity(running()->name, activity->inspect());
    return problem_.empty();
}

// Frames one at a time, so every frame's records are looked at. A
// replacement is applied within its frame, so after the last one no scene
// waits to come in and the nodes alive can be counted.
bool Session::advance(int count) {
    for (int i = 0; i < count; ++i) {
        eng_->frame();
        problem_ = look("a frame");
        if (problem_.empty() && ended()) problem_ = "the game ended by itself";
        if (!problem_.empty()) return false;
    }
    // Away in the background no frame runs, so a scene asked for before may
    // still wait.
    if (!eng_->isLoopRunning()) return true;
    problem_ = probe_.nodesAlive(running(), eng_->director().isFading());
    return problem_.empty();
}

std::string Session::look(const std::string& after) {
    for (const engine::CoreEvent& e : eng_->events()) {
        if (e.type == "scene" || e.type == "host") records_.push_back(e.type + " " + e.name);
        if (e.type == "store")
            records_.push_back("store " + e.name + "=" + std::to_string(e.value));
    }
    std::string problem = probe_.recorded(eng_->events(), running());
    eng_->clearEvents();
    // The clock moves by whole frames only, never while the app is away.
    const double expected = static_cast<double>(eng_->frameCount()) * kFrameSeconds;
    if (problem.empty() && std::abs(eng_->time() - expected) > 1e-3) {
        problem = "the clock says " + std::to_string(eng_->time()) + " s after " +
                  std::to_string(eng_->frameCount()) + " frames";
    }
    return problem.empty() ? problem : problem + " (after " + after + ")";
}

}  // namespace monkey
