// The game in a real window: the frame loop on the real clock, the mouse and
// touch fingers as touches, the back key, minimise as background, F11 full
// screen and F12 screenshots.

#include "engine/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/pictures/picture_load.h"
#include "engine/sdl/backdrop.h"
#include "engine/sdl/presenter.h"
#include "engine/sdl/touch_input.h"
#include "engine/sdl/window_parts.h"
#include "engine/sdl_drawing/png_file.h"
#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {
namespace {

// A stall (a debugger, a dragged window) must never make the game jump.
constexpr double kLongestFrame = 0.1;
constexpr double kDefaultInterval = 1.0 / 60;
constexpr int kWaitWhileStoppedMs = 100;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// A file name in `folder` that is not taken yet.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder,
                                         const std::string& fileStem) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string name = screenshotFileName(fileStem, local);
    std::filesystem::path path = folder / name;
    std::string stem = path.stem().string();
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    }
    return path;
}

class WindowLoop final : public FrameLoop {
public:
    WindowLoop(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
               EngineCore& core)
        : options_(options),
          window_(window),
          sdlRenderer_(
              SdlRenderer::create(renderer, [&core](const std::string& text) { core.log(text); })),
          renderer_(renderer),
          presenter_(renderer, *sdlRenderer_),
          backdrop_(renderer, backdropPath(options),
                    [&core](const std::string& text) { core.log(text); }),
          core_(core),
          input_(
              sinkFor(core), [this](float x, float y) { return windowToPoint(x, y); },
              [this] { return windowSize(); }),
          last_(seconds()) {
        presenter_.showInBars(&backdrop_);
#ifdef __EMSCRIPTEN__
        // A hidden page gets no more frames, so the game goes to the
        // background the moment the page says it is hidden.
        SDL_AddEventWatch(watchHidden, this);
#endif
    }

#ifdef __EMSCRIPTEN__
    ~WindowLoop() override { SDL_DelEventWatch(watchHidden, this); }
#endif
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // One frame: its events, the step and the drawing. False once the game
    // has ended or the window was closed.
    bool step() override {
        if (!finished_ && going()) frame();
        reportWork();
        if (!finished_ && !going()) {
            input_.cancelAll();
            finished_ = true;
        }
        return !finished_;
    }

    // The blocking loop's pause between frames: the rest of the frame, or
    // while stopped (minimised) a wait for something to happen instead of
    // spinning.
    void waitForNextFrame() override {
        if (finished_) return;
        if (core_.isLoopRunning()) {
            sleepRestOfFrame(frameStart_);
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kWaitWhileStoppedMs) != 0) handle(event);
    }

    void backKey() override { core_.keyReleased(Key::Back); }

    void flushEvents() override {
        if (options_.onEvent) {
            for (const auto& event : core_.events()) options_.onEvent(event);
        }
        core_.clearEvents();
    }

private:
    bool going() const { return !quit_ && !core_.director().hasEnded(); }

    void reportWork() {
        FrameWork work;
        work.decodeSeconds = takeDecodeSeconds();
        if (options_.onFrameDone) options_.onFrameDone(work);
    }

    void frame() {
        if (!prepared_ && !preparePictures()) return;
        frameStart_ = seconds();
        pollEvents();
        if (quit_) return;
        if (!core_.isLoopRunning()) {
            last_ = seconds();  // the clock restarts when the loop does
            return;
        }
        double now = seconds();
        core_.stepFrame(std::min(now - last_, kLongestFrame));
        last_ = now;
        flushEvents();
        if (core_.director().hasEnded()) return;
        draw();
    }

#ifdef __EMSCRIPTEN__
    static int watchHidden(void* self, SDL_Event* e) {
        if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
            auto* loop = static_cast<WindowLoop*>(self);
            loop->toBackground();
            loop->flushEvents();
        }
        return 0;
    }
#endif

    // The first scene's pictures and the bars' backdrop, before its first
    // frame (the start-up pays for them, not a frame); the game's clock does
    // not count them. Where the browser decodes them they take a few of its
    // frames, in which the page goes on showing what it shows and the game
    // has not started yet: false until they are all made.
    bool preparePictures() {
        const double start = seconds();
        const bool backdrop = backdrop_.ready();
        prepared_ = core_.preparePictures(*sdlRenderer_) && backdrop;
        last_ = prepared_ ? last_ + seconds() - start : seconds();
        return prepared_;
    }

    void pollEvents() {
        SDL_Event event;
        while (!quit_ && SDL_PollEvent(&event) != 0) handle(event);
        input_.endOfFrame();
        flushEvents();
    }

    static TouchSink sinkFor(EngineCore& core) {
        return {[&core](Vec2 at, int finger) { core.touchDown(at, finger); },
                [&core](Vec2 at, int finger) { core.touchMove(at, finger); },
                [&core](Vec2 at, int finger) { core.touchUp(at, finger); },
                [&core](int finger) { core.touchCancel(finger); }};
    }

    // Touches whose button or finger was let go where the window could not
    // see it end now, at their last points.
    void settleTouches() {
        const bool button = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        input_.settle(button, fingersOnScreens());
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND: toBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: toForeground(); break;
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: input_.handle(e); break;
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
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // The button's release may never have come while another window had it.
                settleTouches();
                break;
            default: break;
        }
    }

    void toBackground() {
        if (inBackground_) return;
        inBackground_ = true;
        // The touches stay: a finger still down when the game comes back
        // carries on, one let go meanwhile ends then.
        core_.enterBackground();
    }

    void toForeground() {
        if (!inBackground_) return;
        inBackground_ = false;
        core_.enterForeground();
        settleTouches();
        presenter_.invalidate();
        last_ = seconds();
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
        core_.prepareAhead(*sdlRenderer_);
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
        std::filesystem::path path = freeScreenshotPath(folder, options_.app.fileStem());
        std::string error = read == 0 ? std::string() : SDL_GetError();
        if (error.empty() && writePng(surface.get(), path.string(), error)) {
            core_.log("saved a screenshot: " + path.string());
        } else {
            core_.log("could not save a screenshot in " + folder.string() + ": " + error);
        }
    }

    void sleepRestOfFrame(double frameStart) {
        double interval = core_.frameInterval() > 0 ? core_.frameInterval() : kDefaultInterval;
        double rest = interval - (seconds() - frameStart);
        // Vsync usually waits already; sleeping only for a clear remainder
        // keeps a 60 Hz display from missing its refresh.
        if (rest > 0.002) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }

    static std::string backdropPath(const WindowOptions& options) {
        if (options.app.backdrop.empty()) return {};
        return (std::filesystem::path(options.assetsDir) / options.app.backdrop).string();
    }

    const WindowOptions& options_;
    SDL_Window* window_;
    std::unique_ptr<SdlRenderer> sdlRenderer_;
    SDL_Renderer* renderer_;
    Presenter presenter_;
    Backdrop backdrop_;
    EngineCore& core_;
    TouchInput input_;
    Size windowed_;  // the size to go back to after full screen
    double last_ = 0;
    double frameStart_ = 0;
    bool quit_ = false;
    bool finished_ = false;
    bool inBackground_ = false;
    bool screenshotWanted_ = false;
    bool presented_ = false;
    bool prepared_ = false;
};

}  // namespace

std::unique_ptr<FrameLoop> makeWindowLoop(const WindowOptions& options, SDL_Window* window,
                                          SDL_Renderer* renderer, EngineCore& core) {
    return std::make_unique<WindowLoop>(options, window, renderer, core);
}

}  // namespace engine::sdl
