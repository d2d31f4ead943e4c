#pragma once
// A headless run that follows a checked script on the fixed 1/60 s clock.
// The same script with the same options gives the same trace, byte for byte.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless/headless_engine.h"
#include "host/common/command_line.h"
#include "host/desktop/script.h"

namespace host {

// Follows script commands on an engine the game runs on, as a replay does.
// `step` runs after every touch, key and frame a command delivers (and after
// each command), with what the engine recorded meanwhile still in its
// events; it returns false to stop, as a replay does once the game has
// ended. A replay prints and clears the events there; a test may look at the
// game first.
class ScriptPlayer {
public:
    using Step = std::function<bool()>;
    ScriptPlayer(engine::headless::HeadlessEngine& eng, Step step)
        : eng_(eng), step_(std::move(step)) {}

    // Runs one command; false once `step` has said stop.
    bool run(const ScriptCommand& c);
    bool shotFailed() const { return shotFailed_; }

private:
    bool frames(int count);
    bool drag(const ScriptCommand& c);
    bool tap(const ScriptCommand& c);
    void shot(const ScriptCommand& c);

    engine::headless::HeadlessEngine& eng_;
    Step step_;
    bool shotFailed_ = false;
};

// What a tool that replays a script may watch (the web build records which
// files each scene opens); the desktop program watches nothing.
struct ReplayWatch {
    // Each file of the assets folder the game opens (engine::CoreOptions).
    std::function<void(const std::string& file)> onFileOpened;
    // Each recorded call, after its frame; by default printed as the
    // desktop prints them.
    std::function<void(const engine::CoreEvent&)> onEvent;
    // Once the application exists, right before it is launched.
    std::function<void()> beforeLaunch;
};

// Runs the game headless: writes the --set values into the store, starts the
// application, launches it and follows `commands` until they run out or the
// game ends; the trace then gets its closing "end" record. Returns the exit
// status: 0, or 1 when a shot could not be written. `options.assetsDir` must
// already be resolved.
int runReplay(const CommandLine& options, const std::vector<ScriptCommand>& commands,
              const ReplayWatch& watch = {});

}  // namespace host
