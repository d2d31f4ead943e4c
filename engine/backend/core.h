#pragma once
// The one interface between the engine and its backends (engine/sdl,
// engine/headless): no game code includes anything in engine/backend/.
//
// The engine itself, shared by both backends: services, scene runner and
// fades, input dispatch, the frame step and drawing. A backend owns one
// EngineCore, gives it an audio device, drives its frames with its own clock,
// feeds it input and gives it a renderer to draw with. It hands the core the
// services it needs from the platform (audio device, store and trace paths,
// the game's AppInfo) and the core hands its log down to the backend's parts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/audio_device.h"
#include "engine/backend/renderer.h"
#include "engine/engine.h"

namespace engine {

// The store's file in a data folder, and the lock beside it that every
// write holds (a host keeps its other files off both).
std::string storeFileIn(const std::string& dataDir);
std::string storeLockOf(const std::string& storeFile);

struct CoreOptions {
    AppInfo app;            // the game's name and design size
    std::string assetsDir;  // pictures, sounds and definitions are loaded from here
    std::string storePath;  // the store file; empty keeps the store in memory only
    std::string tracePath;  // empty writes no trace
    uint32_t seed = 1;
    // Where the files come from when not all are there at the start (a
    // browser's parts); null: all are here.
    std::shared_ptr<Arrivals> arrivals;
    // Told the name of every file of the assets folder the game opens, each
    // time it is opened (the web build's tools record what each scene needs).
    std::function<void(const std::string& file)> onFileOpened;
};

// A call the core made to the outside, in order (for tests and tools).
struct CoreEvent {
    double t = 0;
    std::string type;  // "scene", "host", "log", "music", "musicStop", "effect",
                       // "effectsStopped", "store", "end"
    std::string name;
    bool loop = false;
    double fade = 0;
    int value = 0;
};

// The store file's text `kept` with the keys of `changes` (store text too,
// `key=value` lines) applied, as every write of the store applies them: the
// keys sorted, lines it cannot read kept after them. For a host that keeps
// the file somewhere of its own (a browser keeps it in IndexedDB) and writes
// only the keys its game changed, so another writer's keys are never lost.
std::string mergedStoreText(std::string_view kept, std::string_view changes);

class EngineCore : public Engine {
public:
    static std::unique_ptr<EngineCore> create(const CoreOptions& options,
                                              std::unique_ptr<AudioDevice> audio);
    ~EngineCore() override = default;

    // Life-cycle, as the host reports it.
    virtual bool launch(Application& app) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    // One frame of dt seconds (ignored while the loop is stopped).
    virtual void stepFrame(double dt) = 0;
    // Draws the running scene (and the fade) with show-all letter-boxing
    // already applied by the renderer.
    virtual void render(Renderer& renderer) = 0;
    // Before the first frame: the pictures the running scene shows decoded
    // and the renderer's copies of them made, so that frame waits for
    // neither; its hidden pictures go to the loader threads. Where the
    // frames decode a slice at a time (a browser) it does one frame's
    // slices and is called again until it says all are made.
    virtual bool preparePictures(Renderer& renderer) = 0;
    // Once a frame is presented, in what is left of its time: while a
    // hand-over fades out, the next scene's renderer copies, a few a frame.
    virtual void prepareAhead(Renderer& renderer) = 0;

    // Input in design points, delivered at once. While the loop is stopped,
    // a fade runs or a replacement waits for the end of the frame, input is
    // dropped. Every listener of the running scene takes part, hidden or
    // not (menus check their own buttons). Touches down stay down while the
    // loop is stopped; one lifted meanwhile gets its end when the game is
    // back in the foreground.
    virtual void touchDown(Vec2 point, int finger) = 0;
    virtual void touchMove(Vec2 point, int finger) = 0;
    virtual void touchUp(Vec2 point, int finger) = 0;
    virtual void touchCancel(int finger) = 0;
    virtual void keyReleased(Key key) = 0;

    virtual void dumpRunningScene() = 0;  // a "dump" record
    virtual void finishTrace() = 0;       // the "end" record, once
    // Why the trace could not be written (a full disk), from the first
    // failure on; empty while every record has reached its file.
    virtual const std::string& traceError() const = 0;

    virtual const std::vector<CoreEvent>& events() const = 0;
    virtual void clearEvents() = 0;
    // Store problems and missing files go to the log; this receives the
    // lines as well (the desktop program prints them).
    virtual void setLogSink(std::function<void(const std::string&)> sink) = 0;
};

}  // namespace engine
