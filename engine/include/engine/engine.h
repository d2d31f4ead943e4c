#pragma once
// The one process-wide engine. A driver (engine/sdl, engine/headless)
// creates it and installs it; the game reaches it through the free functions
// below, so a scene's static createScene() takes no arguments. A test
// installs a fresh headless engine per case.
//
// One frame: the input that came since the last one, each touch and key
// handed to the listeners at once, as the driver passes it on (a window
// passes on a finger's moves once a frame, as a phone does) -> advance
// actions and scheduled updates by dt -> apply a pending scene replacement
// -> draw. While the frame loop is stopped (the app is in the background)
// frames do nothing; when it starts again the clock restarts, so no time
// jumps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app_info.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace engine {

// What a game's application object answers: the host's life-cycle.
class Application {
public:
    virtual ~Application() = default;
    virtual bool onLaunched() = 0;    // launch finished
    virtual void onBackground() = 0;  // entered background
    virtual void onForeground() = 0;  // about to enter foreground
};

enum class ResolutionPolicy { ShowAll };

// The design-resolution view: the size the game gave at start-up
// (AppInfo) until it sets another.
struct View {
    Vec2 designSize;
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
};

class Engine {
public:
    virtual ~Engine() = default;

    // Services ---------------------------------------------------------
    virtual Director& director() = 0;
    virtual Textures& textures() = 0;
    virtual Audio& audio() = 0;
    virtual Store& store() = 0;
    virtual Host& host() = 0;
    virtual Arrivals& arrivals() = 0;
    virtual void log(const std::string& text) = 0;

    // View and frame loop ----------------------------------------------
    virtual void setDesignResolution(Vec2 size, ResolutionPolicy policy) = 0;
    virtual const View& view() const = 0;
    virtual void setFrameInterval(double seconds) = 0;
    virtual double frameInterval() const = 0;
    virtual void setFrameStatsVisible(bool visible) = 0;
    virtual bool frameStatsVisible() const = 0;
    virtual void stopLoop() = 0;
    virtual void startLoop() = 0;
    virtual bool isLoopRunning() const = 0;

    // Simulated seconds since start (frames advanced while the loop ran).
    virtual double time() const = 0;
    // The engine's seeded random numbers (particles), so replays repeat.
    virtual uint32_t random() = 0;

    // Where a file the game names by itself ("particle_texture.plist") is
    // read from: the assets folder.
    virtual std::string assetPath(const std::string& file) const { return file; }
};

// The installed engine; a backend calls install, a test per case.
Engine& get();
bool isInstalled();
void install(Engine* engine);  // nullptr uninstalls

inline Director& director() { return get().director(); }
inline Textures& textures() { return get().textures(); }
inline Audio& audio() { return get().audio(); }
inline Store& store() { return get().store(); }
inline Host& host() { return get().host(); }
inline Arrivals& arrivals() { return get().arrivals(); }
inline void log(const std::string& text) { get().log(text); }

}  // namespace engine
