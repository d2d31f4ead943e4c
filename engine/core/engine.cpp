#include "engine/engine.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Engine* installed = nullptr;
}

Engine& get() {
    if (!installed) {
        // A programming error (a scene built before any backend started):
        // say so plainly instead of crashing on a null pointer.
        std::fputs("engine: no engine is installed\n", stderr);
        std::abort();
    }
    return *installed;
}

bool isInstalled() { return installed != nullptr; }
void install(Engine* engine) { installed = engine; }

}  // namespace engine
