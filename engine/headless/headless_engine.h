#pragma once
// The headless backend: a fixed 1/60 s clock, offscreen software rendering
// with the same drawing code as the window (drawn only when a shot is
// asked for), and audio and host calls recorded instead of played. Used by
// the replay runner, the tests and the tools that drive the game.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/core.h"
#include "engine/engine.h"

namespace engine::headless {

struct Options {
    AppInfo app;                         // the game's name and design size (a shot is that size)
    std::string assetsDir;               // where pictures and sounds are loaded from
    std::string dataDir;                 // store folder; empty keeps the store in memory only
    std::string tracePath;               // empty writes no trace
    uint32_t seed = 1;                   // random numbers (particles)
    std::shared_ptr<Arrivals> arrivals;  // null: every file is here
    std::function<void(const std::string& file)> onFileOpened;  // see CoreOptions
};

// One recorded call, in the order made; mirrors the trace's records.
using Event = CoreEvent;

class HeadlessEngine : public Engine {
public:
    static std::unique_ptr<HeadlessEngine> create(const Options& options);
    ~HeadlessEngine() override = default;

    // Life-cycle, as a host reports it.
    virtual void launch(Application& app) = 0;  // onLaunched
    virtual void background() = 0;              // onBackground (the app stops the loop)
    virtual void foreground() = 0;              // onForeground (the app starts it again)

    // Time: frames of exactly 1/60 s. advance(seconds) runs whole frames
    // (rounded up, so at least that much time passes).
    virtual void frame() = 0;
    virtual void frames(int count) = 0;
    virtual void advance(double seconds) = 0;
    virtual std::int64_t frameCount() const = 0;

    // Input, delivered at once (no time passes).
    virtual void touchDown(Vec2 designPoint, int finger = 0) = 0;
    virtual void touchMove(Vec2 designPoint, int finger = 0) = 0;
    virtual void touchUp(Vec2 designPoint, int finger = 0) = 0;
    virtual void key(Key key) = 0;

    // Output.
    // Renders the current frame as a PNG; false (and nothing of it left) when
    // it cannot be written whole.
    virtual bool shot(const std::string& pngPath) = 0;
    virtual void dump() = 0;         // running scene's nodes to the trace
    virtual void finishTrace() = 0;  // the closing "end" record
    // Why the trace could not be written; empty while it has all its records.
    virtual const std::string& traceError() const = 0;
    virtual const std::vector<Event>& events() const = 0;
    virtual void clearEvents() = 0;

    // The engine inside (its log sink, drawing, touch cancel).
    virtual EngineCore& core() = 0;
};

}  // namespace engine::headless
