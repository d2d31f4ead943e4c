#pragma once
// A headless run that follows a checked script on the fixed 1/60 s clock.
// The same script with the same options gives the same trace, byte for byte.

#include <vector>

#include "host/desktop/command_line.h"
#include "host/desktop/script.h"

namespace host {

// Runs the game headless: writes the --set values into the store, starts the
// application, launches it and follows `commands` until they run out or the
// game ends; the trace then gets its closing "end" record. Returns the exit
// status: 0, or 1 when a shot could not be written. `options.assetsDir` must
// already be resolved.
int runReplay(const CommandLine& options, const std::vector<ScriptCommand>& commands);

}  // namespace host
