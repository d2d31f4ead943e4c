#pragma once
// The SDL backend: a real window with an SDL renderer, SDL2_mixer audio,
// the mouse as finger 0 and real touch fingers, the store under SDL's
// per-user preference folder.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/renderer.h"

namespace engine::sdl {

struct WindowOptions {
    std::string assetsDir;
    std::string dataDir;      // empty: SDL's per-user preference folder
    std::string tracePath;
    int width = 0;            // 0: the largest size with the design's aspect that fits the display
    int height = 0;
    std::string title = "Barbershop";
    std::string iconPath;     // optional PNG
};

// Opens the window and runs the frame loop until the game ends or the window
// is closed. `beforeLaunch` runs once the engine exists (to write --set
// values into the store). Returns the process exit status.
int runWindowed(const WindowOptions& options, Application& app,
                const std::function<void(EngineCore&)>& beforeLaunch);

// Offscreen drawing with the same code as the window: a software SDL
// renderer over a 640 x 1096 surface (the headless backend's shots).
class OffscreenTarget {
public:
    static std::unique_ptr<OffscreenTarget> create(int width, int height);
    virtual ~OffscreenTarget() = default;
    virtual Renderer& renderer() = 0;
    virtual void clear() = 0;
    virtual bool savePng(const std::string& path) = 0;
    virtual uint32_t pixel(int x, int y) const = 0;  // RGBA8888, from the top-left
};

}  // namespace engine::sdl
