#pragma once
// One game the monkey plays, from its start until the home scene's back key
// ends it: a fresh headless engine, as the replay program makes for a
// script, checked after every step and every event. It keeps its events,
// so the game can be written as a replay script or played again in part.

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_engine.h"
#include "tools/monkey/gestures.h"
#include "tools/monkey/monkey.h"
#include "tools/monkey/probe.h"

namespace monkey {

// One event of a run: its number in the run and the steps it was made of.
struct Event {
    long number = 0;
    std::vector<Step> steps;
};

class Session {
public:
    Session(const Options& options, Coverage& coverage);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one event and checks the game after it; false when something is
    // wrong (see problem()). The event is kept either way, the steps that
    // ran of it at least.
    bool play(const Event& event);

    const std::string& problem() const { return problem_; }
    bool ended() const { return eng_->director().hasEnded(); }
    std::int64_t frames() const { return eng_->frameCount(); }
    const engine::Scene* running() const { return eng_->director().runningScene(); }
    const std::vector<Event>& events() const { return events_; }
    // The events as a replay script, each after a "# event N" line.
    std::string script() const;
    // What the game asked of the engine, in order: "scene NAME",
    // "store KEY=VALUE" and "host MESSAGE".
    const std::vector<std::string>& records() const { return records_; }

private:
    bool perform(const Step& step);
    bool afterEvent();
    bool advance(int count);
    std::string look(const std::string& after);

    std::unique_ptr<engine::headless::HeadlessEngine> eng_;
    Probe probe_;
    std::string failIn_;
    std::string problem_;
    std::vector<Event> events_;
    std::vector<std::string> records_;
};

}  // namespace monkey
