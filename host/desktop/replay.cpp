/*
 * Plays a checked script against a headless engine. runReplay builds the engine, stores the
 * settings, launches the game and hands the commands one by one to a ScriptPlayer, which turns
 * them into touches, keys and frames. After these the player calls step_, here the flush lambda,
 * which passes on the recorded events and tells whether the game still runs. Its false travels
 * back through run and ends the command loop.
 */
#include "host/desktop/replay.h"

#include <memory>

#include "game/shell/game_application.h"
#include "host/common/host_output.h"

namespace host {

// Wait, Frames, Drag and Tap return directly because their helpers already end with a step_ call;
// the other kinds break out of the switch to share the one at the bottom.
bool ScriptPlayer::run(const ScriptCommand& c) {
    switch (c.kind) {
        case CommandKind::Wait: return frames(framesForSeconds(c.seconds));
        case CommandKind::Frames: return frames(c.count);
        case CommandKind::Down: eng_.touchDown(c.point, c.finger); break;
        case CommandKind::Move: eng_.touchMove(c.point, c.finger); break;
        case CommandKind::Up: eng_.touchUp(c.point, c.finger); break;
        case CommandKind::Drag: return drag(c);
        case CommandKind::Tap: return tap(c);
        case CommandKind::KeyBack: eng_.key(engine::Key::Back); break;
        case CommandKind::Background: eng_.background(); break;
        case CommandKind::Foreground: eng_.foreground(); break;
        case CommandKind::Dump: eng_.dump(); break;
        case CommandKind::Shot: shot(c); break;
    }
    return step_();
}

// Frames one at a time, so the run stops in the frame the game ends.
bool ScriptPlayer::frames(int count) {
    for (int i = 0; i < count; ++i) {
        eng_.frame();
        if (!step_()) return false;
    }
    // With a count of 0 no frame runs, and this call alone decides whether the script goes on.
    return step_();
}

bool ScriptPlayer::drag(const ScriptCommand& c) {
    eng_.touchDown(c.point, c.finger);
    if (!step_()) return false;
    // A frame comes before each move, so the down and every move fall in different frames. For
    // count 2 from (0,0) to (10,0): down, frame, move to (5,0), frame, move to (10,0), frame, up.
    // With count 0 the loop is skipped, so nothing divides by zero.
    for (int i = 1; i <= c.count; ++i) {
        if (!frames(1)) return false;
        float f = static_cast<float>(i) / static_cast<float>(c.count);
        engine::Vec2 at = c.point + (c.endPoint - c.point) * f;
        if (i == c.count) at = c.endPoint;  // exactly the end point, whatever rounding says
        eng_.touchMove(at, c.finger);
        if (!step_()) return false;
    }
    if (!frames(1)) return false;
    eng_.touchUp(c.endPoint, c.finger);
    return step_();
}

bool ScriptPlayer::tap(const ScriptCommand& c) {
    eng_.touchDown(c.point, c.finger);
    // A stop here leaves the finger down: no up is sent to a game that has ended.
    if (!step_() || !frames(1)) return false;
    eng_.touchUp(c.point, c.finger);
    return step_();
}

void ScriptPlayer::shot(const ScriptCommand& c) {
    // A failed shot does not stop the script; the flag stays set and turns the exit status to 1 at
    // the end.
    if (eng_.shot(c.path)) return;
    printError("line " + std::to_string(c.line) + ": could not write the shot " + c.path);
    shotFailed_ = true;
}

int runReplay(const CommandLine& options, const std::vector<ScriptCommand>& commands,
              const ReplayWatch& watch) {
    engine::headless::Options engineOptions;
    engineOptions.app = game::appInfo();
    engineOptions.assetsDir = options.assetsDir;
    engineOptions.dataDir = options.dataDir;
    engineOptions.tracePath = options.tracePath;
    engineOptions.onFileOpened = watch.onFileOpened;
    auto eng = engine::headless::HeadlessEngine::create(engineOptions);
    engine::install(eng.get());

    // Prints what the engine recorded since the last call; false once the
    // game has ended.
    auto flush = [&eng, &watch] {
        for (const auto& event : eng->events()) {
            if (watch.onEvent)
                watch.onEvent(event);
            else
                printEvent(event);
        }
        // Cleared after the loop, so the next flush does not hand over the same events again.
        eng->clearEvents();
        return !eng->director().hasEnded();
    };
    ScriptPlayer player(*eng, flush);
    for (const auto& setting : options.settings) eng->store().setInt(setting.key, setting.value);
    game::GameApplication& app = game::nativeStart();
    if (!options.scene.empty()) app.setFirstScene(options.scene);
    if (watch.beforeLaunch) watch.beforeLaunch();
    eng->launch(app);
    // The launch itself may end the game, and then no command runs.
    if (flush()) {
        for (const auto& command : commands) {
            if (!player.run(command)) break;
        }
    }
    eng->finishTrace();
    flush();
    int status = player.shotFailed() ? 1 : 0;
    // Checked only after finishTrace, so a failure in writing the closing record counts too.
    if (!eng->traceError().empty()) {
        printError("cannot write the trace " + options.tracePath + ": " + eng->traceError());
        status = 1;
    }
    // The installed pointer does not own the engine; it is taken back before eng destroys the
    // engine on return.
    engine::install(nullptr);
    return status;
}

}  // namespace host
