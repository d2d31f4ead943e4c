#pragma once
// The desktop's end of the host bridge and the debug log: a desktop has no
// advertising slots or store page to open, so every message the game sends
// to the host, like every log line, is printed on stderr with a prefix (and
// the engine has already traced it).

#include <cstdio>
#include <string>

#include "engine/backend/core.h"

namespace host {

// The line printed for one recorded call, or "" for calls that are not
// printed (sounds, scenes, store writes: those live in the trace).
std::string describeEvent(const engine::CoreEvent& event);

void printEvent(const engine::CoreEvent& event, std::FILE* out = stderr);

// Errors of the program itself ("barbershop: ...").
void printError(const std::string& message, std::FILE* out = stderr);

}  // namespace host
