// Opening the game's window: SDL, the window and its renderer, the sound,
// the store and the engine, held together for as long as the game runs.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/frame_loop.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/renderer_choice.h"
#include "engine/sdl/sdl_engine.h"
#include "engine/sdl/window_parts.h"

namespace engine::sdl {
namespace {

// Room left for the window's title bar when the window fills the display.
constexpr int kDecorationAllowance = 64;

struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The window's first size; a size asked for that the display cannot hold is
// made to fit it (a window far larger than the screen only costs memory),
// with the reason in `note`.
Size initialSize(const WindowOptions& options, Vec2 designSize, std::string& note) {
    SDL_Rect usable{0, 0, 0, 0};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const int availableHeight = usable.h - kDecorationAllowance;
    if (options.width > 0 && options.height > 0) {
        const Size wanted{options.width, options.height};
        if (!known) return wanted;
        const Size fitted = fitWanted(wanted, usable.w, availableHeight);
        if (fitted.width != wanted.width || fitted.height != wanted.height) {
            note = "the window " + std::to_string(wanted.width) + "x" +
                   std::to_string(wanted.height) + " does not fit the display (" +
                   std::to_string(usable.w) + "x" + std::to_string(usable.h) + "): it is " +
                   std::to_string(fitted.width) + "x" + std::to_string(fitted.height);
        }
        return fitted;
    }
    if (!known) return {static_cast<int>(designSize.x), static_cast<int>(designSize.y)};
    return fitAspect(usable.w, availableHeight, designSize);
}

RendererPtr makeRenderer(SDL_Window* window) { return RendererPtr(createWindowRenderer(window)); }

void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty() || !std::filesystem::exists(path)) return;
    SurfacePtr icon(IMG_Load(path.c_str()));
    if (icon) SDL_SetWindowIcon(window, icon.get());
}

// The store file in the data folder the host chose; empty (memory only)
// without one, with the reason in `warning`.
std::string storePathFor(const std::string& dataDir, std::string& warning) {
    if (dataDir.empty()) {
        warning = "no per-user folder, nothing will be saved";
        return {};
    }
    return storeFileIn(dataDir);
}

// Without a display SDL falls back to drivers that draw nowhere; a game
// running unseen helps nobody, unless such a driver was asked for by name.
bool hasRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && name == asked;
}

void reportError(const WindowOptions& options, const std::string& message) {
    if (options.onError) {
        options.onError(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

// What a session holds, in the order it is made and the reverse of the
// order it goes: the core holds textures made for the renderer, so it goes
// before the renderer.
class Session final : public WindowSession {
public:
    bool open(const WindowOptions& options, const std::function<Application&(EngineCore&)>& start);
    ~Session() override {
        finish();
        loop_.reset();
        install(nullptr);
        core_.reset();
    }
    bool step() override {
        if (!loop_ || loop_->step()) return true;
        finish();
        return false;
    }
    void waitForNextFrame() override {
        if (loop_) loop_->waitForNextFrame();
    }
    void backKey() override {
        if (loop_) loop_->backKey();
    }
    int exitStatus() const override { return status_; }

private:
    // The "end" record, once the frames have stopped.
    void finish() {
        if (finished_ || !loop_) return;
        finished_ = true;
        core_->finishTrace();
        loop_->flushEvents();
        if (!core_->traceError().empty()) {
            reportError(options_, "cannot write the trace " + options_.tracePath + ": " +
                                      core_->traceError());
            status_ = 1;
        }
    }
    WindowOptions options_;
    SdlQuit quitSdl_;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<EngineCore> core_;
    std::unique_ptr<FrameLoop> loop_;
    bool finished_ = false;
    int status_ = 0;
};

bool Session::open(const WindowOptions& given,
                   const std::function<Application&(EngineCore&)>& start) {
    // The frames use the options long after the caller's copy may be gone.
    options_ = given;
    const WindowOptions& options = options_;
    // The name the sound settings and the desktop show for the game.
    SDL_SetHint(SDL_HINT_APP_NAME, options.app.name.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reportError(options, std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (!hasRealDisplay()) {
        reportError(options,
                    "cannot open a window: no display found (DISPLAY and "
                    "WAYLAND_DISPLAY are not set)");
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Vec2 designSize = options.app.designSize;
    if (!(designSize.x > 0 && designSize.y > 0)) {
        reportError(options, "cannot open a window: the game gave no design size");
        return false;
    }
    std::string sizeNote;
    Size size = initialSize(options, designSize, sizeNote);
    // Drawn in software (a browser whose WebGL is missing or a software
    // rasteriser), the picture goes to the canvas at the window's size in
    // points: a canvas with more pixels than that (a high-density screen)
    // would show it in a corner.
    const bool software = browserDrawsInSoftware();
    auto makeWindow = [&](Uint32 density) {
        window_.reset(SDL_CreateWindow(options.app.name.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                       SDL_WINDOW_RESIZABLE | density));
    };
    makeWindow(software ? 0 : SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        reportError(options, std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    setIcon(window_.get(), options.iconPath);
    renderer_ = software ? RendererPtr(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE))
                         : makeRenderer(window_.get());
#ifdef __EMSCRIPTEN__
    // The page's WebGL failed after all: software, on a canvas that holds no
    // half-made context and at the window's size in points. The canvas is
    // the one window there is, so the old one goes first.
    SDL_RendererInfo info{};
    if (!software && renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        renderer_.reset();
        window_.reset();
        freshBrowserCanvas();
        makeWindow(0);
        if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
#endif
    if (!renderer_) {
        reportError(options, std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    // Making the renderer may hide the window and show it again (SDL remakes
    // it for OpenGL). That is no trip to the background: the game would be
    // paused and resumed before its first frame.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);

    std::string soundWarning;
    std::unique_ptr<AudioDevice> audio = openMixerAudio(soundWarning);
    std::string storeWarning;
    CoreOptions coreOptions;
    coreOptions.app = options.app;
    coreOptions.assetsDir = options.assetsDir;
    coreOptions.arrivals = options.arrivals;
    coreOptions.tracePath = options.tracePath;
    coreOptions.storePath = storePathFor(options.dataDir, storeWarning);
    core_ = EngineCore::create(coreOptions, std::move(audio));
    install(core_.get());
    if (!soundWarning.empty()) core_->log(soundWarning);
    if (!storeWarning.empty()) core_->log(storeWarning);
    if (!sizeNote.empty()) core_->log(sizeNote);

    loop_ = makeWindowLoop(options, window_.get(), renderer_.get(), *core_);
    Application& app = start(*core_);
    core_->launch(app);
    loop_->flushEvents();
    return true;
}

}  // namespace

std::unique_ptr<WindowSession> WindowSession::open(
    const WindowOptions& options, const std::function<Application&(EngineCore&)>& start) {
    auto session = std::make_unique<Session>();
    if (!session->open(options, start)) return nullptr;
    return session;
}

int runWindowed(const WindowOptions& options,
                const std::function<Application&(EngineCore&)>& start) {
    std::unique_ptr<WindowSession> session = WindowSession::open(options, start);
    if (!session) return 1;
    while (session->step()) session->waitForNextFrame();
    return session->exitStatus();
}

int runWindowed(const WindowOptions& options, Application& app,
                const std::function<void(EngineCore&)>& beforeLaunch) {
    return runWindowed(options, [&](EngineCore& core) -> Application& {
        if (beforeLaunch) beforeLaunch(core);
        return app;
    });
}

}  // namespace engine::sdl
