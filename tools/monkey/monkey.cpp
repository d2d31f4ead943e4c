#include "tools/monkey/monkey.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "game/customers/customer.h"
#include "game/shell/game_application.h"
#include "tools/monkey/gestures.h"

namespace monkey {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// One game from its start until the home scene's back key ends it: a fresh
// headless engine, as the replay program makes for a script.
class Session {
public:
    Session(const Options& options, Coverage& coverage) : probe_(coverage) {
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

    ~Session() {
        // Released scenes may still reach the engine, so it goes while installed.
        eng_.reset();
        engine::install(nullptr);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& problem() const { return problem_; }
    bool ended() const { return eng_->director().hasEnded(); }
    std::int64_t frames() const { return eng_->frameCount(); }
    const engine::Scene* running() const { return eng_->director().runningScene(); }
    const std::string& script() const { return script_; }
    const std::vector<std::string>& records() const { return records_; }
    void note(const std::string& comment) { script_ += "# " + comment + "\n"; }

    // Performs one step and looks at what it did; false when something is
    // wrong (see problem()) or the game has ended.
    bool perform(const Step& step) {
        script_ += scriptLine(step) + "\n";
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

    bool afterEvent() {
        problem_ = probe_.tree(running());
        if (const game::ActivityScene* activity =
                game::layerOf<const game::ActivityScene>(running());
            problem_.empty() && activity)
            problem_ = probe_.activity(running()->name, activity->inspect());
        return problem_.empty();
    }

private:
    static engine::Vec2 point(const Step& s) {
        return {static_cast<float>(s.x), static_cast<float>(s.y)};
    }

    // Frames one at a time, so every frame's records are looked at. A
    // replacement is applied within its frame, so after the last one no
    // scene waits to come in and the nodes alive can be counted.
    bool advance(int count) {
        for (int i = 0; i < count; ++i) {
            eng_->frame();
            problem_ = look("a frame");
            if (problem_.empty() && ended()) problem_ = "the game ended by itself";
            if (!problem_.empty()) return false;
        }
        // Away in the background no frame runs, so a scene asked for
        // before may still wait.
        if (!eng_->isLoopRunning()) return true;
        problem_ = probe_.nodesAlive(running(), eng_->director().isFading());
        return problem_.empty();
    }

    std::string look(const std::string& after) {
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

    std::unique_ptr<engine::headless::HeadlessEngine> eng_;
    Probe probe_;
    std::string problem_;
    std::string script_;
    std::vector<std::string> records_;
};

// The desktop program's options that start a game as the monkey does.
std::string startOptions(const Options& o) {
    if (o.scene.empty()) return {};
    std::string text = " --scene " + o.scene;
    if (const int customer = customerOf(o.scene); customer >= 0)
        text += " --set final=" + std::to_string(customer);
    return text;
}

std::string commandLine(const Options& o) {
    std::string text = "barbershop-monkey --seed " + std::to_string(o.seed) + " --events " +
                       std::to_string(o.events);
    if (!o.scene.empty()) text += " --scene " + o.scene;
    return text;
}

std::string replayHeader(const Options& o, const Failure& f) {
    std::string text = "# " + commandLine(o) + "\n";
    text += "# failed at event " + std::to_string(f.event) + ": " + f.what + "\n";
    text += "# This is the game that failed, from its start. Play it again with\n";
    text += "#   barbershop --headless --script THIS_FILE" + startOptions(o);
    return text + "\n";
}

}  // namespace

int customerOf(const std::string& scene) { return game::customerOfScene(scene); }

Report run(const Options& options) {
    Report report;
    Gestures gestures(options.seed);
    std::unique_ptr<Session> session;
    std::int64_t framesOfEndedGames = 0;
    for (long event = 1; event <= options.events && !report.failure; ++event) {
        if (!session) {
            session = std::make_unique<Session>(options, report.coverage);
            ++report.games;
        }
        session->note("event " + std::to_string(event));
        bool ok = session->problem().empty();
        for (const Step& step : gestures.next(viewOf(session->running()))) {
            if (!ok || !session->perform(step)) break;
        }
        ok = session->problem().empty() && (session->ended() || session->afterEvent());
        report.events = event;
        if (ok && event == options.failAfter) {
            report.failure = Failure{event, "stopped on request"};
        } else if (!ok) {
            report.failure = Failure{event, session->problem()};
        }
        if (report.failure) {
            report.replayScript = replayHeader(options, *report.failure) + session->script();
            report.records = session->records();
        } else if (session->ended()) {
            framesOfEndedGames += session->frames();
            session.reset();
        }
    }
    report.frames = framesOfEndedGames + (session ? session->frames() : 0);
    return report;
}

std::string describe(const Options& options, const Report& r) {
    std::ostringstream out;
    const Coverage& c = r.coverage;
    out << commandLine(options) << "\n";
    out << "  events " << r.events << ", frames " << r.frames << " ("
        << static_cast<long>(static_cast<double>(r.frames) * kFrameSeconds / 60)
        << " minutes of play), games " << r.games << "\n";
    out << "  scenes visited:";
    for (const auto& [name, n] : c.visits) out << " " << name << "=" << n;
    out << "\n  scenes finished:";
    for (const auto& [name, n] : c.finished) out << " " << name << "=" << n;
    out << "\n  full play-throughs (selection to the final scene): " << c.playThroughs << "\n";
    out << "  hand-overs dropped while another ran: " << c.droppedHandOvers
        << ", released scenes seen to take all their nodes: " << c.releasesChecked << "\n";
    out << "  largest scene: " << c.mostNodes << " nodes, " << c.mostActions
        << " actions; most actions on one node: " << c.mostActionsOnOneNode << " (" << c.busiestNode
        << ")\n";
    out << "  activity states checked: " << c.activityLooks << "\n";
    for (const auto& [what, n] : c.sharedLayerDifferences)
        out << "  a shared layer showed another level than " << what << " (" << n << "x)\n";
    out << "  host messages:";
    for (const auto& [name, n] : c.hostMessages) out << " " << name << "=" << n;
    out << "\n";
    for (const auto& [text, n] : c.otherLogLines) out << "  log (" << n << "x): " << text << "\n";
    if (r.failure) {
        out << "FAILED at event " << r.failure->event << " (seed " << options.seed
            << "): " << r.failure->what << "\n";
    } else {
        out << "ok\n";
    }
    return out.str();
}

}  // namespace monkey
