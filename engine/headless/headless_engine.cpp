/*
 * Runs an EngineCore without a window or sound and passes the Engine interface on to it. Time
 * moves only in frame(), which steps the core by a fixed interval while its loop runs; frames()
 * and advance() both come down to it. Drawing happens in shot(), which records the core's calls in
 * a DrawList and plays them into an offscreen target kept between shots. Background and foreground
 * notices go to the core once an application is launched, and to PlainApplication before that.
 */
#include "engine/headless/headless_engine.h"

#include <cmath>
#include <cstdio>

#include "engine/core/draw_list.h"
#include "engine/sdl_drawing/hidden_parts.h"
#include "engine/sdl_drawing/offscreen_target.h"

namespace engine::headless {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Plays nothing, but tells a missing or unreadable sound file apart, so the
// engine logs it as the window would.
class CheckingSilentDevice final : public AudioDevice {
public:
    bool playMusic(const std::string& path, bool) override { return readable(path); }
    void stopMusic() override {}
    bool playEffect(const std::string& path, bool) override { return readable(path); }
    void stopAllEffects() override {}

private:
    // An MP3 starts with a tag ("ID3") or a frame's sync bits; an empty or
    // foreign file is told apart without decoding it.
    static bool readable(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        unsigned char head[3] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        // The frame test reads two bytes, so anything shorter, an empty file included, counts as
        // unreadable; the tag needs all three.
        if (got < 2) return false;
        const bool tag = got == 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        // Eleven set bits mark a frame: FF FB passes because FB & E0 is E0, while FF 1F fails.
        const bool frame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        return tag || frame;
    }
};

// Without an application object the host's notifications do what the
// game's own application does with them.
class PlainApplication final : public Application {
public:
    explicit PlainApplication(Engine& e) : engine_(e) {}
    bool onLaunched() override { return true; }
    // Goes through the Engine interface to the core's loop, so frame() does nothing until the loop
    // is started again.
    void onBackground() override { engine_.stopLoop(); }
    void onForeground() override { engine_.startLoop(); }

private:
    Engine& engine_;
};

class Headless final : public HeadlessEngine {
public:
    explicit Headless(const Options& o) {
        CoreOptions core;
        core.app = o.app;
        core.assetsDir = o.assetsDir;
        core.storePath = o.dataDir.empty() ? std::string() : storeFileIn(o.dataDir);
        core.tracePath = o.tracePath;
        core.seed = o.seed;
        core.arrivals = o.arrivals;
        core.onFileOpened = o.onFileOpened;
        core_ = EngineCore::create(core, std::make_unique<CheckingSilentDevice>());
    }

    // Left alone, members are destroyed in reverse order of declaration, target_ before core_; the
    // explicit resets turn that round.
    ~Headless() override {
        // Scenes may draw on the shot target's textures; both go with the core.
        core_.reset();
        target_.reset();
    }

    // Engine -------------------------------------------------------------------
    Director& director() override { return core_->director(); }
    Textures& textures() override { return core_->textures(); }
    Audio& audio() override { return core_->audio(); }
    Store& store() override { return core_->store(); }
    Host& host() override { return core_->host(); }
    Arrivals& arrivals() override { return core_->arrivals(); }
    void log(const std::string& text) override { core_->log(text); }
    void setDesignResolution(Vec2 size, ResolutionPolicy policy) override {
        core_->setDesignResolution(size, policy);
    }
    const View& view() const override { return core_->view(); }
    void setFrameInterval(double seconds) override { core_->setFrameInterval(seconds); }
    double frameInterval() const override { return core_->frameInterval(); }
    void setFrameStatsVisible(bool visible) override { core_->setFrameStatsVisible(visible); }
    bool frameStatsVisible() const override { return core_->frameStatsVisible(); }
    void stopLoop() override { core_->stopLoop(); }
    void startLoop() override { core_->startLoop(); }
    bool isLoopRunning() const override { return core_->isLoopRunning(); }
    double time() const override { return core_->time(); }
    uint32_t random() override { return core_->random(); }
    std::string assetPath(const std::string& file) const override { return core_->assetPath(file); }

    // Life-cycle ---------------------------------------------------------------
    void launch(Application& app) override {
        // Set before the core launches, so a background() or foreground() made during the launch
        // already takes the core's path. The application is not owned here.
        app_ = &app;
        core_->launch(app);
    }
    void background() override {
        if (app_)
            core_->enterBackground();
        else
            plain_.onBackground();
    }
    void foreground() override {
        if (app_)
            core_->enterForeground();
        else
            plain_.onForeground();
    }

    // Time -----------------------------------------------------------------------
    void frame() override {
        // Checked for each frame, so when the loop stops partway through frames() the remaining
        // calls do nothing, and frameCount_ counts only the frames stepped.
        if (!core_->isLoopRunning() || core_->director().hasEnded()) return;
        core_->stepFrame(kFrameSeconds);
        ++frameCount_;
    }
    void frames(int count) override {
        for (int i = 0; i < count; ++i) frame();
    }
    void advance(double seconds) override {
        // Zero, negative, infinite and NaN times run no frames; a non-finite count could not be
        // converted to int.
        if (!std::isfinite(seconds) || seconds <= 0) return;
        // 0.51 s is 30.6 frames and runs 31, while 0.5 s runs 30. The 1e-9 keeps a product that
        // rounding left a hair above a whole number from costing an extra frame.
        frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)));
    }
    std::int64_t frameCount() const override { return frameCount_; }

    // Input ------------------------------------------------------------------------
    void touchDown(Vec2 p, int finger) override { core_->touchDown(p, finger); }
    void touchMove(Vec2 p, int finger) override { core_->touchMove(p, finger); }
    void touchUp(Vec2 p, int finger) override { core_->touchUp(p, finger); }
    void key(Key k) override { core_->keyReleased(k); }

    // Output -------------------------------------------------------------------------
    bool shot(const std::string& pngPath) override {
        // A shot shows the design area one pixel a point.
        const Vec2 design = core_->view().designSize;
        const int width = static_cast<int>(std::lround(design.x));
        const int height = static_cast<int>(std::lround(design.y));
        // The target is reused from shot to shot and dropped only when the rounded design size has
        // changed, so that the next step makes one that fits.
        if (target_ && (target_->width() != width || target_->height() != height)) target_.reset();
        if (!target_) {
            target_ = sdl::OffscreenTarget::create(
                width, height, [this](const std::string& text) { core_->log(text); });
        }
        // target_ stays null after a failure, so the next shot tries again.
        if (!target_) {
            core_->log("cannot make an offscreen picture for " + pngPath);
            return false;
        }
        sdl::SdlRenderer& renderer = target_->renderer();
        renderer.beginFrame(width, height, design);
        // The renderer doubles as the list's preparer: textures readied during render() go to it
        // at once, while the draw calls wait in the list until playVisible() gets the whole frame.
        // No time passes, so a shot leaves frameCount_ as it was.
        DrawList frame(&renderer);
        core_->render(frame);
        sdl::playVisible(frame, renderer);
        std::string error;
        if (target_->savePng(pngPath, error)) return true;
        core_->log("cannot write " + pngPath + ": " + error);
        return false;
    }
    void dump() override { core_->dumpRunningScene(); }
    void finishTrace() override { core_->finishTrace(); }
    const std::string& traceError() const override { return core_->traceError(); }
    const std::vector<Event>& events() const override { return core_->events(); }
    void clearEvents() override { core_->clearEvents(); }
    EngineCore& core() override { return *core_; }

private:
    std::unique_ptr<EngineCore> core_;
    std::unique_ptr<sdl::OffscreenTarget> target_;
    // Receives *this while the object is still being built, which works because the constructor
    // only stores the reference.
    PlainApplication plain_{*this};
    Application* app_ = nullptr;
    std::int64_t frameCount_ = 0;
};

}  // namespace

std::unique_ptr<HeadlessEngine> HeadlessEngine::create(const Options& options) {
    return std::make_unique<Headless>(options);
}

}  // namespace engine::headless
