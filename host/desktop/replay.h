#pragma once
// A headless run that follows a checked script on the fixed 1/60 s clock.
// The same script with the same options gives the same trace, byte for byte.

#include <functional>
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

// Runs the game headless: writes the --set values into the store, starts the
// application, launches it and follows `commands` until they run out or the
// game ends; the trace then gets its closing "end" record. Returns the exit
// status: 0, or 1 when a shot could not be written. `options.assetsDir` must
// already be resolved.
int runReplay(const CommandLine& options, const std::vector<ScriptCommand>& commands);

}  // namespace host
