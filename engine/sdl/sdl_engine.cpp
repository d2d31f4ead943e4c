// The game in a real window: one SDL window and renderer, the frame loop on
// the real clock, the mouse and touch fingers as touches, the back key,
// minimise as background, F11 full screen and F12 screenshots.

#include "engine/sdl/sdl_engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/sdl/presenter.h"
#include "engine/sdl/renderer_choice.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine::sdl {
namespace {

// A stall (a debugger, a dragged window) must never make the game jump.
constexpr double kLongestFrame = 0.1;
constexpr double kDefaultInterval = 1.0 / 60;
// Room left for the window's title bar when the window fills the display.
constexpr int kDecorationAllowance = 64;
constexpr int kWaitWhileStoppedMs = 100;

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

double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

Size initialSize(const WindowOptions& options, Vec2 designSize) {
    if (options.width > 0 && options.height > 0) return {options.width, options.height};
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return {static_cast<int>(designSize.x), static_cast<int>(designSize.y)};
    }
    return fitAspect(usable.w, usable.h - kDecorationAllowance, designSize);
}

RendererPtr makeRenderer(SDL_Window* window) { return RendererPtr(createWindowRenderer(window)); }

void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty() || !std::filesystem::exists(path)) return;
    SurfacePtr icon(IMG_Load(path.c_str()));
    if (icon) SDL_SetWindowIcon(window, icon.get());
}

// The store file: --data's folder, else SDL's per-user folder; empty (memory
// only) when neither can be had, with the reason in `warning`.
std::string storePathFor(const std::string& dataDir, std::string& warning) {
    if (!dataDir.empty()) return (std::filesystem::path(dataDir) / "store.txt").string();
    char* pref = SDL_GetPrefPath("", "barbershop");
    if (pref == nullptr) {
        warning = std::string("no per-user folder, nothing will be saved: ") + SDL_GetError();
        return {};
    }
    std::string path = std::string(pref) + "store.txt";
    SDL_free(pref);
    return path;
}

// A file name in `folder` that is not taken yet.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string name = screenshotFileName(local);
    std::filesystem::path path = folder / name;
    std::string stem = path.stem().string();
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    }
    return path;
}

class WindowLoop {
public:
    WindowLoop(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
               EngineCore& core)
        : options_(options),
          window_(window),
          sdlRenderer_(renderer),
          renderer_(renderer),
          presenter_(renderer, sdlRenderer_),
          core_(core) {}

    void run() {
        last_ = seconds();
        while (!quit_ && !core_.director().hasEnded()) {
            double frameStart = seconds();
            pollEvents();
            if (quit_) break;
            if (!core_.isLoopRunning()) {
                last_ = seconds();  // the clock restarts when the loop does
                continue;
            }
            double now = seconds();
            core_.stepFrame(std::min(now - last_, kLongestFrame));
            last_ = now;
            flushEvents();
            if (core_.director().hasEnded()) break;
            draw();
            sleepRestOfFrame(frameStart);
        }
        cancelTouches();
    }

    void flushEvents() {
        if (options_.onEvent) {
            for (const auto& event : core_.events()) options_.onEvent(event);
        }
        core_.clearEvents();
    }

private:
    void pollEvents() {
        SDL_Event event;
        // While stopped (minimised) there is nothing to draw: sleep until
        // something happens instead of spinning.
        if (!core_.isLoopRunning()) {
            if (SDL_WaitEventTimeout(&event, kWaitWhileStoppedMs) != 0) handle(event);
        }
        while (!quit_ && SDL_PollEvent(&event) != 0) handle(event);
        flushEvents();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND: toBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: toForeground(); break;
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: mouseButton(e.button); break;
            case SDL_MOUSEMOTION: mouseMotion(e.motion); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: finger(e.tfinger); break;
            case SDL_KEYDOWN: keyDown(e.key); break;
            case SDL_KEYUP: keyUp(e.key); break;
            default: break;
        }
    }

    void windowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: presenter_.invalidate(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: toBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: toForeground(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The button's release may never come once another window has it.
                if (mouseDown_) core_.touchCancel(0);
                mouseDown_ = false;
                break;
            default: break;
        }
    }

    void toBackground() {
        if (inBackground_) return;
        inBackground_ = true;
        cancelTouches();
        core_.enterBackground();
    }

    void toForeground() {
        if (!inBackground_) return;
        inBackground_ = false;
        core_.enterForeground();
        presenter_.invalidate();
        last_ = seconds();
    }

    void cancelTouches() {
        if (mouseDown_) core_.touchCancel(0);
        mouseDown_ = false;
        for (int number : fingers_.all()) core_.touchCancel(number);
        fingers_.clear();
    }

    // The mouse is finger 0. Clicks SDL makes up from touches are skipped:
    // the touch itself arrives as a finger, and one finger is one touch.
    void mouseButton(const SDL_MouseButtonEvent& b) {
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
        Vec2 at = windowToPoint(static_cast<float>(b.x), static_cast<float>(b.y));
        if (b.type == SDL_MOUSEBUTTONDOWN) {
            if (mouseDown_) core_.touchCancel(0);
            mouseDown_ = true;
            core_.touchDown(0, at);
        } else if (mouseDown_) {
            mouseDown_ = false;
            core_.touchUp(0, at);
        }
    }

    void mouseMotion(const SDL_MouseMotionEvent& m) {
        if (m.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        core_.touchMove(0, windowToPoint(static_cast<float>(m.x), static_cast<float>(m.y)));
    }

    void finger(const SDL_TouchFingerEvent& f) {
        if (f.touchId == SDL_MOUSE_TOUCHID) return;
        // Finger positions come as fractions of the window.
        Size window = windowSize();
        Vec2 at = windowToPoint(f.x * float(window.width), f.y * float(window.height));
        if (f.type == SDL_FINGERDOWN) {
            core_.touchDown(fingers_.press(f.fingerId), at);
        } else if (f.type == SDL_FINGERMOTION) {
            int number = fingers_.find(f.fingerId);
            if (number >= 0) core_.touchMove(number, at);
        } else {
            int number = fingers_.release(f.fingerId);
            if (number >= 0) core_.touchUp(number, at);
        }
    }

    static bool isBackKey(SDL_Keycode key) {
        return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
    }

    void keyDown(const SDL_KeyboardEvent& k) {
        if (k.repeat != 0) return;
        if (k.keysym.sym == SDLK_F11) toggleFullScreen();
        if (k.keysym.sym == SDLK_F12) screenshotWanted_ = true;
    }

    void keyUp(const SDL_KeyboardEvent& k) {
        if (isBackKey(k.keysym.sym)) core_.keyReleased(Key::Back);
    }

    void toggleFullScreen() {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Asking for the old size again keeps SDL's idea of the window right
        // where the window manager leaves the size as it was.
        if (full) SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    }

    Size outputSize() const {
        Size size;
        SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
        return size;
    }

    Viewport viewport() const {
        Size out = outputSize();
        return Viewport::showAll(out.width, out.height, core_.view().designSize);
    }

    Size windowSize() const {
        Size size;
        SDL_GetWindowSize(window_, &size.width, &size.height);
        return size;
    }

    Vec2 windowToPoint(float x, float y) const {
        return windowToDesign(x, y, windowSize(), outputSize(), core_.view().designSize);
    }

    void draw() {
        if (inBackground_) return;
        Size out = outputSize();
        const bool presented =
            presenter_.frame(core_, out.width, out.height, screenshotWanted_, [this] {
                if (screenshotWanted_) saveScreenshot();
            });
        screenshotWanted_ = false;
        if (presented && !presented_ && options_.onFirstFrame) options_.onFirstFrame();
        presented_ = presented_ || presented;
    }

    // The design area as shown (not the bars), at the window's own pixels.
    void saveScreenshot() {
        if (options_.screenshotDir.empty()) {
            core_.log("no pictures folder to save a screenshot in");
            return;
        }
        Viewport vp = viewport();
        Size out = outputSize();
        SDL_Rect area{static_cast<int>(std::lround(vp.offsetX)),
                      static_cast<int>(std::lround(vp.offsetY)),
                      static_cast<int>(std::lround(vp.designSize.x * vp.scale)),
                      static_cast<int>(std::lround(vp.designSize.y * vp.scale))};
        area.w = std::min(area.w, out.width - area.x);
        area.h = std::min(area.h, out.height - area.y);
        if (area.w <= 0 || area.h <= 0) return;

        SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface) return;
        // Read in whole-output coordinates, whatever viewport the drawing set.
        SDL_Rect drawingViewport;
        SDL_RenderGetViewport(renderer_, &drawingViewport);
        SDL_RenderSetViewport(renderer_, nullptr);
        int read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                        surface->pitch);
        SDL_RenderSetViewport(renderer_, &drawingViewport);

        std::error_code ec;
        std::filesystem::path folder(options_.screenshotDir);
        std::filesystem::create_directories(folder, ec);
        std::filesystem::path path = freeScreenshotPath(folder);
        if (read == 0 && IMG_SavePNG(surface.get(), path.string().c_str()) == 0) {
            core_.log("saved a screenshot: " + path.string());
        } else {
            core_.log("could not save a screenshot in " + folder.string() + ": " + SDL_GetError());
        }
    }

    void sleepRestOfFrame(double frameStart) {
        double interval = core_.frameInterval() > 0 ? core_.frameInterval() : kDefaultInterval;
        double rest = interval - (seconds() - frameStart);
        // Vsync usually waits already; sleeping only for a clear remainder
        // keeps a 60 Hz display from missing its refresh.
        if (rest > 0.002) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }

    const WindowOptions& options_;
    SDL_Window* window_;
    SdlRenderer sdlRenderer_;
    SDL_Renderer* renderer_;
    Presenter presenter_;
    EngineCore& core_;
    FingerNumbers fingers_;
    Size windowed_;  // the size to go back to after full screen
    double last_ = 0;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool screenshotWanted_ = false;
    bool presented_ = false;
};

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

}  // namespace

int runWindowed(const WindowOptions& options,
                const std::function<Application&(EngineCore&)>& start) {
    // The name the sound settings and the desktop show for the game.
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reportError(options, std::string("cannot open a window: ") + SDL_GetError());
        return 1;
    }
    SdlQuit quitSdl;
    if (!hasRealDisplay()) {
        reportError(options,
                    "cannot open a window: no display found (DISPLAY and "
                    "WAYLAND_DISPLAY are not set)");
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Vec2 designSize = View{}.designSize;
    Size size = initialSize(options, designSize);
    WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        reportError(options, std::string("cannot open a window: ") + SDL_GetError());
        return 1;
    }
    setIcon(window.get(), options.iconPath);
    RendererPtr renderer = makeRenderer(window.get());
    if (!renderer) {
        reportError(options, std::string("cannot draw in the window: ") + SDL_GetError());
        return 1;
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
    coreOptions.assetsDir = options.assetsDir;
    coreOptions.tracePath = options.tracePath;
    coreOptions.storePath = storePathFor(options.dataDir, storeWarning);
    // The core holds textures made for this renderer, so it goes first.
    std::unique_ptr<EngineCore> core = EngineCore::create(coreOptions, std::move(audio));
    install(core.get());
    if (!soundWarning.empty()) core->log(soundWarning);
    if (!storeWarning.empty()) core->log(storeWarning);

    WindowLoop loop(options, window.get(), renderer.get(), *core);
    Application& app = start(*core);
    core->launch(app);
    loop.flushEvents();
    loop.run();
    core->finishTrace();
    loop.flushEvents();
    install(nullptr);
    core.reset();
    return 0;
}

int runWindowed(const WindowOptions& options, Application& app,
                const std::function<void(EngineCore&)>& beforeLaunch) {
    return runWindowed(options, [&](EngineCore& core) -> Application& {
        if (beforeLaunch) beforeLaunch(core);
        return app;
    });
}

}  // namespace engine::sdl
