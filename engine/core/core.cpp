// The engine shared by both backends: its services, the scene runner with
// its fades and the frame step and drawing. Touch and key dispatch
// (touch_router), the pictures of a hand-over (picture_prefetch) and the
// frame statistics (frame_stats) are jobs of their own beside it.

#include "engine/backend/core.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/frame_stats.h"
#include "engine/core/paths.h"
#include "engine/core/services_impl.h"
#include "engine/pictures/picture_prefetch.h"
#include "engine/pictures/texture_cache.h"
#include "engine/scene_graph/action_impl.h"
#include "engine/scene_graph/draw_order.h"
#include "engine/scene_graph/touch_router.h"
#include "engine/store/file_store.h"

namespace engine {

namespace {

// NaN, infinity, zero and negatives all become 0, which applyPending takes as a cut without a
// fade. A fade that does start therefore has a finite length above zero, and render can divide by
// it.
double sanitizeFade(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// A hand-over moves through three slots: replace fills pending_, applyPending moves it to running_
// at the end of the step, and with a fade the old scene stays in outgoing_ until the fade is over.
// pending_ and outgoing_ are never both set, because replace refuses while either is.
class CoreImpl final : public EngineCore, public Director, private InputGate {
public:
    // Members are initialised in the order they are declared, not the order written here, so
    // time_, arrivals_ and files_ must stay declared above the services built from them. A null
    // audio device becomes the silent one, and null arrivals become AllHere.
    CoreImpl(const CoreOptions& options, std::unique_ptr<AudioDevice> audio)
        : options_(options),
          recorder_([this] { return time_; }),
          arrivals_(options.arrivals ? options.arrivals : std::make_shared<AllHere>()),
          files_(options.assetsDir, options.onFileOpened),
          textures_(recorder_, files_, *arrivals_),
          audio_(recorder_, audio ? std::move(audio) : std::make_unique<SilentAudioDevice>(),
                 files_, *arrivals_),
          store_(recorder_, options.storePath),
          host_(recorder_),
          random_(options.seed),
          pictures_(textures_),
          touches_(*this) {
        view_.designSize = options.app.designSize;
        if (!options.tracePath.empty() && !recorder_.trace().open(options.tracePath)) {
            recorder_.log("cannot write the trace " + options.tracePath);
        }
    }

    // Left to the members' own reverse order, touches_ and pictures_ would be destroyed before the
    // scenes, as they are declared after them. This body runs before any member goes.
    ~CoreImpl() override {
        // Scenes go first, while every service they might reach still exists.
        outgoing_.reset();
        pending_.reset();
        running_.reset();
    }

    // Engine ---------------------------------------------------------------------
    Director& director() override { return *this; }
    Textures& textures() override { return textures_; }
    Audio& audio() override { return audio_; }
    Store& store() override { return store_; }
    Host& host() override { return host_; }
    Arrivals& arrivals() override { return *arrivals_; }
    void log(const std::string& text) override { recorder_.log(text); }

    void setDesignResolution(Vec2 size, ResolutionPolicy policy) override {
        view_ = {size, policy};
    }
    const View& view() const override { return view_; }
    // A value that is not finite and above zero is ignored and the last one kept. Time in the core
    // does not follow this interval: stepFrame advances by the dt it is given.
    void setFrameInterval(double seconds) override {
        if (std::isfinite(seconds) && seconds > 0) frameInterval_ = seconds;
    }
    double frameInterval() const override { return frameInterval_; }
    void setFrameStatsVisible(bool visible) override { statsVisible_ = visible; }
    bool frameStatsVisible() const override { return statsVisible_; }
    // Touches stay down while the loop is stopped: a stroke carries on when
    // the game comes back, and one lifted meanwhile ends then.
    void stopLoop() override { loopRunning_ = false; }
    void startLoop() override { loopRunning_ = true; }
    bool isLoopRunning() const override { return loopRunning_; }
    double time() const override { return time_; }
    // The same seed and the same order of calls give the same numbers. The generator's result type
    // may be wider than 32 bits, but its values fit, so the cast loses nothing.
    uint32_t random() override { return static_cast<uint32_t>(random_()); }
    std::string assetPath(const std::string& file) const override { return files_.open(file); }

    // Director -------------------------------------------------------------------
    void run(std::unique_ptr<Scene> scene) override {
        if (!scene) {
            recorder_.log("run: no scene given");
            return;
        }
        // With a scene already there this is a replace without a fade, so it waits for the end of
        // the step and can be dropped like any other. Only the very first scene is put in place at
        // once, as there is no old one to take down.
        if (running_ || pending_) {
            replace(std::move(scene), 0);
            return;
        }
        recorder_.scene(scene->name, 0);
        pictures_.decodeAhead(*scene);
        running_ = std::move(scene);
        settlePictures();
    }

    void replace(std::unique_ptr<Scene> scene, double fadeSeconds) override {
        if (!scene) {
            recorder_.log("replace: no scene given");
            return;
        }
        // The first request wins: if two nodes call replace in one step, the second scene is
        // destroyed on return and gets no scene record.
        if (isFading() || pending_) {
            // The scene that asks is on its way out; the new one is dropped here.
            recorder_.log("replace with " + scene->name +
                          " dropped: a hand-over is already under way");
            return;
        }
        // pending_ is known to be null here, so run takes its direct path and the two methods
        // cannot call each other in circles.
        if (!running_) {
            run(std::move(scene));
            return;
        }
        const double fade = sanitizeFade(fadeSeconds);
        recorder_.scene(scene->name, fade);
        pictures_.decodeAhead(*scene);
        // The swap waits for applyPending because the caller may be a node of the running scene,
        // in the middle of its own advance.
        pending_ = std::move(scene);
        pendingFade_ = fade;
        touches_.dropClaims();
    }

    // Only sets a flag: the step under way runs to its end, input is blocked at once, and later
    // steps return early. Nothing clears it again.
    void end() override { ended_ = true; }
    Scene* runningScene() const override { return running_.get(); }
    bool isFading() const override { return outgoing_ != nullptr; }
    bool hasEnded() const override { return ended_; }

    // EngineCore -----------------------------------------------------------------
    bool launch(Application& app) override {
        // Kept as a plain pointer for the background and foreground calls, so the application must
        // outlive them.
        app_ = &app;
        return app.onLaunched();
    }
    void enterBackground() override {
        if (app_) app_->onBackground();
    }
    void enterForeground() override {
        if (app_) app_->onForeground();
        // Comes after onForeground, where the application may have called startLoop. If the loop
        // is still stopped, the lifted touches wait for a later enterForeground.
        if (loopRunning_) touches_.endLiftedTouches();
    }

    void stepFrame(double dt) override {
        if (ended_ || !loopRunning_) return;
        // A bad dt becomes a step of zero length, not a skipped one, so a waiting scene still
        // takes over. A NaN added to time_ would stay there for good.
        if (!std::isfinite(dt) || dt < 0) dt = 0;
        time_ += dt;
        lastDt_ = dt;
        advanceScenes(dt);
        // Runs before applyPending, so a fade that begins in this step starts at 0 and is not
        // charged this step's dt.
        advanceFade(dt);
        applyPending();
        audio_.startArrivedMusic();
        textures_.collectDecoded();
    }

    void render(Renderer& renderer) override {
        pictures_.startDrawing();
        Scene* shown = running_.get();
        float black = 0;
        if (outgoing_) {
            // The first half darkens the old scene, the second brightens the new one. In a fade of
            // 1 s, 0.25 s gives p = 0.25, the old scene and black 0.5 (opacity 128); 0.5 s gives
            // the new scene under full black, which hides the switch; 0.75 s gives the new scene
            // and black 0.5 again.
            const double p = std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0);
            if (p < 0.5) shown = outgoing_.get();
            black = static_cast<float>(p < 0.5 ? p * 2 : (1 - p) * 2);
            // The frame that built the new scene has had its share of work.
            if (p >= 0.5) pictures_.incomingShown();
        }
        drawnNodes_ = 0;
        if (shown) drawTree(renderer, *shown, Affine{});
        if (black > 0) {
            renderer.fillRect({0, 0, view_.designSize.x, view_.designSize.y}, {0, 0, 0},
                              static_cast<uint8_t>(std::lround(black * 255)));
        }
        if (statsVisible_) drawFrameStats(renderer, lastDt_, drawnNodes_);
    }

    bool preparePictures(Renderer& renderer) override {
        if (!running_) return true;
        const bool all = pictures_.prepareNow(*running_, renderer);
        // No stepFrame runs between the host's repeated calls before the first frame, so finished
        // decodes are collected here.
        if (!all) textures_.collectDecoded();
        return all;
    }

    void prepareAhead(Renderer& renderer) override {
        // From the middle of the fade on, render draws the new scene itself, so there is nothing
        // left to prepare ahead.
        if (!outgoing_ || fadeElapsed_ >= fadeDuration_ / 2) return;
        pictures_.prepareIncoming(renderer);
    }

    void touchDown(Vec2 point, int finger) override { touches_.touchDown(point, finger); }
    void touchMove(Vec2 point, int finger) override { touches_.touchMove(point, finger); }
    void touchUp(Vec2 point, int finger) override { touches_.touchUp(point, finger); }
    void touchCancel(int finger) override { touches_.touchCancel(finger); }
    void keyReleased(Key key) override { touches_.keyReleased(key); }

    void dumpRunningScene() override {
        if (!running_) {
            recorder_.log("dump: no scene is running");
            return;
        }
        recorder_.trace().dump(time_, *running_);
    }

    void finishTrace() override {
        if (finished_) return;
        finished_ = true;
        store_.saveWaiting();  // what a busy lock or a full disk held back, said before the end
        recorder_.end();
        recorder_.trace().close();
    }

    const std::string& traceError() const override { return recorder_.trace().error(); }

    const std::vector<CoreEvent>& events() const override { return recorder_.events(); }
    void clearEvents() override { recorder_.clearEvents(); }
    void setLogSink(std::function<void(const std::string&)> sink) override {
        recorder_.setLogSink(std::move(sink));
    }

private:
    // InputGate ------------------------------------------------------------------
    bool inputBlocked() const override {
        // pending_ blocks input from the replace call and outgoing_ until the fade ends. Without a
        // fade, input opens again as soon as applyPending has swapped the scenes.
        return ended_ || !loopRunning_ || !running_ || outgoing_ || pending_;
    }
    // Unlike inputBlocked, true only for a stop that can be resumed; after end() there is no
    // return to hold a touch for.
    bool inputPaused() const override { return !loopRunning_ && !ended_; }
    Node* inputScene() const override { return running_.get(); }

    void advanceScenes(double dt) {
        // A snapshot: nodes added while the pass runs wait for the next frame,
        // and none can be destroyed meanwhile (scenes only go in applyPending).
        // The vector is kept from frame to frame: no allocation once it has grown.
        snapshot_.clear();
        // During a fade both scenes advance, the old one first, so the new scene's time already
        // runs while it is not yet drawn.
        if (outgoing_) appendInDrawOrder(*outgoing_, snapshot_);
        if (running_) appendInDrawOrder(*running_, snapshot_);
        update_pass::begin();
        for (Node* n : snapshot_) n->advance(dt);
        update_pass::end();
    }

    void advanceFade(double dt) {
        if (!outgoing_) return;
        fadeElapsed_ += dt;
        // Summed steps can fall just short through rounding: ten of 0.1 add up to slightly less
        // than 1. The tolerance keeps such a fade from lasting one frame more.
        if (fadeElapsed_ < fadeDuration_ - kTimeTolerance) return;
        outgoing_.reset();
        // Needed here as well as in render, because a long step can carry a short fade past its
        // end with no frame drawn in its second half.
        pictures_.incomingShown();
        settlePictures();
    }

    void applyPending() {
        if (!pending_) return;
        // The old scene is held aside so that runningScene() already gives the new one when the
        // old one's destructors run.
        std::unique_ptr<Scene> old = std::move(running_);
        running_ = std::move(pending_);
        if (pendingFade_ > 0) {
            outgoing_ = std::move(old);
            fadeDuration_ = pendingFade_;
            fadeElapsed_ = 0;
            return;
        }
        // Without a fade the old scene is released here, with everything it owns.
        old.reset();
        pictures_.incomingShown();
        settlePictures();
    }

    // Called only once a scene stands alone: after the first run, a cut or the end of a fade. At
    // the start of a fade the old scene still needs its pictures.
    void settlePictures() {
        if (running_) pictures_.settle(*running_);
    }

    void drawTree(Renderer& renderer, const Node& node, const Affine& parent) {
        if (!node.isVisible()) return;
        const Affine world = parent * node.toParentTransform();
        const auto& children = node.sortedChildren();  // drawing changes no tree
        std::size_t i = 0;
        // Relies on the children being sorted by rising z. With z of -1, 0 and 2, the child at -1
        // is drawn first, then the node itself, then 0 and 2 over it.
        for (; i < children.size() && children[i]->z() < 0; ++i)
            drawTree(renderer, *children[i], world);
        node.draw(renderer, world);
        ++drawnNodes_;
        for (; i < children.size(); ++i) drawTree(renderer, *children[i], world);
    }

    CoreOptions options_;
    double time_ = 0;
    Recorder recorder_;
    std::shared_ptr<Arrivals> arrivals_;
    AssetFiles files_;
    TextureCache textures_;
    AudioService audio_;
    FileStore store_;
    HostService host_;
    std::mt19937 random_;
    View view_;
    double frameInterval_ = 1.0 / 60;
    double lastDt_ = 0;
    std::size_t drawnNodes_ = 0;
    bool statsVisible_ = true;
    bool loopRunning_ = true;
    bool ended_ = false;
    bool finished_ = false;
    Application* app_ = nullptr;

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Scene> pending_;
    double pendingFade_ = 0;
    double fadeDuration_ = 0;
    double fadeElapsed_ = 0;

    // The pointers hold only within advanceScenes. Afterwards a scene may be released, so the list
    // must be refilled before it is read again.
    std::vector<Node*> snapshot_;

    PicturePrefetch pictures_;
    TouchRouter touches_;
};

}  // namespace

std::unique_ptr<EngineCore> EngineCore::create(const CoreOptions& options,
                                               std::unique_ptr<AudioDevice> audio) {
    return std::make_unique<CoreImpl>(options, std::move(audio));
}

}  // namespace engine
