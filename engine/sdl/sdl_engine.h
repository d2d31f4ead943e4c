#pragma once
// The window driver, as a host sees it: a real window with an SDL renderer,
// SDL2_mixer audio, the mouse as finger 0 and real touch fingers, the store
// in the data folder the host gives. Its parts (the frame loop, the touch
// input, the window's arithmetic, the sound) have headers of their own
// beside this one, for the driver and its tests.

#include <functional>
#include <memory>
#include <string>

#include "engine/app_info.h"
#include "engine/backend/core.h"

namespace engine::sdl {

// What one frame of the window spent beyond the game's own step and
// drawing, for a host that measures its frames (the browser's benchmark).
struct FrameWork {
    double decodeSeconds = 0;  // decoding pictures on the frame's thread, or waiting for one
};

struct WindowOptions {
    std::string assetsDir;
    std::string dataDir;  // the store's folder; empty keeps the store in memory only
    std::string tracePath;
    int width = 0;  // 0: the largest size with the design's aspect that fits the display
    int height = 0;
    AppInfo app;                // the window's title and the design size it is shaped to
    std::string iconPath;       // optional PNG
    std::string screenshotDir;  // F12 saves the design area here (made when needed)
    // Every call the engine recorded (log lines, host messages, sounds...),
    // handed over after each frame in the order made.
    std::function<void(const CoreEvent&)> onEvent;
    // Called once, when the first frame has been presented.
    std::function<void()> onFirstFrame;
    // Called after every frame (one call of WindowSession::step).
    std::function<void(const FrameWork&)> onFrameDone;
    // Why the window could not be opened (default: printed on stderr).
    std::function<void(const std::string&)> onError;
    // Where the files come from when they are not all there at the start
    // (a browser's parts); null: all are here.
    std::shared_ptr<Arrivals> arrivals;
};

// The window and the game in it, driven one frame at a time: the desktop's
// blocking loop below and a browser's frame callback both drive it.
class WindowSession {
public:
    // Opens the window and launches the application `start` returns; null
    // after reporting (onError) why not.
    static std::unique_ptr<WindowSession> open(
        const WindowOptions& options, const std::function<Application&(EngineCore&)>& start);
    virtual ~WindowSession() = default;
    // One frame: events, the step and the drawing. False once the game has
    // ended or the window was closed; the trace is finished then.
    virtual bool step() = 0;
    // For a blocking loop: sleeps the rest of the frame, or while the game is
    // in the background waits a little for an event.
    virtual void waitForNextFrame() = 0;
    // The device's back key, released.
    virtual void backKey() = 0;
    // The process exit status once the frames have stopped: 1 when the
    // trace could not be written, else 0.
    virtual int exitStatus() const = 0;
};

// Opens the window and runs the frame loop until the game ends or the window
// is closed. `beforeLaunch` runs once the engine exists (to write --set
// values into the store). Returns the process exit status.
int runWindowed(const WindowOptions& options, Application& app,
                const std::function<void(EngineCore&)>& beforeLaunch);

// The same, for an application that is made once the engine exists (so its
// start-up log line reaches the engine's log and trace): `start` prepares
// the engine and returns the application to launch.
int runWindowed(const WindowOptions& options,
                const std::function<Application&(EngineCore&)>& start);

}  // namespace engine::sdl
