// The engine shared by both backends: services, the scene runner with its
// fades, touch and key dispatch, the frame step and drawing.

#include "engine/core.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "engine/internal/action_impl.h"
#include "engine/internal/draw_order.h"
#include "engine/internal/services_impl.h"

namespace engine {

namespace {

// Unusable lengths become 0, which applyPending treats as a plain cut. A fade that does run
// therefore has a positive length, and render can divide by it.
double sanitizeFade(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// Digits of the frame statistics, drawn as seven bars each (a b c d e f g).
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void drawDigit(Renderer& r, int digit, float x, float y) {
    constexpr float w = 8, h = 14, t = 2;
    const Rect bars[7] = {
        {x, y + h - t, w, t},              // a, top
        {x + w - t, y + h / 2, t, h / 2},  // b
        {x + w - t, y, t, h / 2},          // c
        {x, y, w, t},                      // d, bottom
        {x, y, t, h / 2},                  // e
        {x, y + h / 2, t, h / 2},          // f
        {x, y + h / 2 - t / 2, w, t},      // g, middle
    };
    for (int i = 0; i < 7; ++i) {
        if (kSegments[digit] & (1 << i)) r.fillRect(bars[i], {255, 255, 255}, 255);
    }
}

// Draws `value` with its last digit ending at `right`.
void drawNumber(Renderer& r, long value, float right, float y) {
    std::string text = std::to_string(std::max(0L, value));
    float x = right - 11.0f * static_cast<float>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        drawDigit(r, text[i] - '0', x + 11.0f * static_cast<float>(i), y);
}

class CoreImpl final : public EngineCore, public Director {
public:
    CoreImpl(const CoreOptions& options, std::unique_ptr<AudioDevice> audio)
        : options_(options),
          recorder_([this] { return time_; }),
          textures_(recorder_, options.assetsDir),
          audio_(recorder_, audio ? std::move(audio) : std::make_unique<SilentAudioDevice>(),
                 options.assetsDir),
          store_(recorder_, options.storePath),
          host_(recorder_),
          random_(options.seed) {
        if (!options.tracePath.empty() && !recorder_.trace().open(options.tracePath)) {
            recorder_.log("cannot write the trace " + options.tracePath);
        }
    }

    ~CoreImpl() override {
        // Scenes go first, while every service they might reach still exists.
        outgoing_.reset();
        // Left to member order, touches_ and pictures_ would be destroyed before the scenes, as
        // they are declared after them.
        pending_.reset();
        running_.reset();
    }

    // Engine ---------------------------------------------------------------------
    Director& director() override { return *this; }
    Textures& textures() override { return textures_; }
    Audio& audio() override { return audio_; }
    Store& store() override { return store_; }
    Host& host() override { return host_; }
    Trace& trace() override { return recorder_.trace(); }
    void log(const std::string& text) override { recorder_.log(text); }

    void setDesignResolution(Vec2 size, ResolutionPolicy policy) override {
        view_ = {size, policy};
    }
    const View& view() const override { return view_; }
    void setFrameInterval(double seconds) override {
        // An unusable interval is ignored and the one before stays in force.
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
    // The generator's output is fixed by the C++ standard, so equal seeds give equal sequences on
    // every platform.
    uint32_t random() override { return static_cast<uint32_t>(random_()); }
    std::string assetPath(const std::string& file) const override {
        return joinPath(options_.assetsDir, file);
    }

    // Director -------------------------------------------------------------------
    void run(std::unique_ptr<Scene> scene) override {
        if (!scene) {
            recorder_.log("run: no scene given");
            return;
        }
        if (running_ || pending_) {
            replace(std::move(scene), 0);
            return;
        }
        recorder_.scene(scene->name, 0);
        decodeAhead(*scene);
        running_ = std::move(scene);
        settlePictures();
    }

    void replace(std::unique_ptr<Scene> scene, double fadeSeconds) override {
        if (!scene) {
            recorder_.log("replace: no scene given");
            return;
        }
        if (isFading() || pending_) {
            // The scene that asks is on its way out; the new one is dropped here.
            recorder_.log("replace with " + scene->name +
                          " dropped: a hand-over is already under way");
            return;
        }
        if (!running_) {
            run(std::move(scene));
            return;
        }
        const double fade = sanitizeFade(fadeSeconds);
        recorder_.scene(scene->name, fade);
        decodeAhead(*scene);
        pending_ = std::move(scene);
        pendingFade_ = fade;
        dropClaims();
    }

    // Only sets a flag: later frames are ignored, while the scenes stay alive until the core is
    // destroyed.
    void end() override { ended_ = true; }
    Scene* runningScene() const override { return running_.get(); }
    bool isFading() const override { return outgoing_ != nullptr; }
    bool hasEnded() const override { return ended_; }

    // EngineCore -----------------------------------------------------------------
    bool launch(Application& app) override {
        app_ = &app;
        return app.onLaunched();
    }
    void enterBackground() override {
        if (app_) app_->onBackground();
    }
    void enterForeground() override {
        if (app_) app_->onForeground();
        if (loopRunning_) endLiftedTouches();
    }

    void stepFrame(double dt) override {
        if (ended_ || !loopRunning_) return;
        // A bad dt counts as 0 instead of cancelling the frame, so a parked scene still gets its
        // turn.
        if (!std::isfinite(dt) || dt < 0) dt = 0;
        time_ += dt;
        lastDt_ = dt;
        // The order matters: a scene requested while nodes advance is swapped in at the end of
        // this same frame, and its fade starts at 0 because advanceFade has already run.
        advanceScenes(dt);
        advanceFade(dt);
        applyPending();
        textures_.collectDecoded();
    }

    void render(Renderer& renderer) override {
        drawing_ = true;
        Scene* shown = running_.get();
        float black = 0;
        if (outgoing_) {
            const double p = std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0);
            if (p < 0.5) shown = outgoing_.get();
            black = static_cast<float>(p < 0.5 ? p * 2 : (1 - p) * 2);
            // The frame that built the new scene has had its share of work.
            if (p >= 0.5)
                incoming_.clear();  // shown now: whatever is left is made as it is drawn
            else if (!fadeJustBegan_)
                prepareIncoming(renderer);
            fadeJustBegan_ = false;
        }
        drawnNodes_ = 0;
        if (shown) drawTree(renderer, *shown, Affine{});
        if (black > 0) {
            renderer.fillRect({0, 0, view_.designSize.x, view_.designSize.y}, {0, 0, 0},
                              static_cast<uint8_t>(std::lround(black * 255)));
        }
        if (statsVisible_) drawStats(renderer);
    }

    void touchDown(int finger, Vec2 point) override;
    void touchMove(int finger, Vec2 point) override;
    void touchUp(int finger, Vec2 point) override;
    void touchCancel(int finger) override;
    void keyReleased(Key key) override;

    void dumpRunningScene() override {
        if (!running_) {
            recorder_.log("dump: no scene is running");
            return;
        }
        recorder_.trace().dump(time_, *running_);
    }

    void finishTrace() override {
        // A second call would otherwise write another end record.
        if (finished_) return;
        finished_ = true;
        recorder_.end();
        recorder_.trace().close();
    }

    const std::vector<CoreEvent>& events() const override { return recorder_.events(); }
    void clearEvents() override { recorder_.clearEvents(); }
    void setLogSink(std::function<void(const std::string&)> sink) override {
        recorder_.setLogSink(std::move(sink));
    }

private:
    struct Claim {
        Node* node;
        std::shared_ptr<TouchListener> listener;
    };
    struct Finger {
        Touch touch;
        std::vector<Claim> claims;
        bool lifted = false;  // let go while the loop was stopped: ends when it runs again
    };

    bool inputBlocked() const {
        return ended_ || !loopRunning_ || !running_ || outgoing_ || pending_;
    }

    void advanceScenes(double dt) {
        // A snapshot: nodes added while the pass runs wait for the next frame,
        // and none can be destroyed meanwhile (scenes only go in applyPending).
        // The vector is kept from frame to frame: no allocation once it has grown.
        snapshot_.clear();
        // Both scenes of a fade keep moving, so the new one's actions already run in the first
        // half, before it is visible. A parked scene does not advance yet.
        if (outgoing_) appendInDrawOrder(*outgoing_, snapshot_);
        if (running_) appendInDrawOrder(*running_, snapshot_);
        // Must enclose the whole loop: it gives all the nodes of this frame one pass number and
        // marks the pass as running.
        update_pass::begin();
        for (Node* n : snapshot_) n->advance(dt);
        update_pass::end();
    }

    void advanceFade(double dt) {
        if (!outgoing_) return;
        fadeElapsed_ += dt;
        if (fadeElapsed_ < fadeDuration_ - kTimeTolerance) return;
        outgoing_.reset();
        incoming_.clear();
        settlePictures();
    }

    void applyPending() {
        if (!pending_) return;
        std::unique_ptr<Scene> old = std::move(running_);
        running_ = std::move(pending_);
        if (pendingFade_ > 0) {
            outgoing_ = std::move(old);
            fadeDuration_ = pendingFade_;
            fadeElapsed_ = 0;
            fadeJustBegan_ = true;
            return;
        }
        // Without a fade the old scene is released here, with everything it owns.
        old.reset();
        incoming_.clear();
        settlePictures();
    }

    // Once something draws, a scene handed over has its pictures decoded on
    // the loader threads while the old scene fades out: the shown ones
    // first (their renderer copies are made before the middle of the fade
    // too), then the hidden ones, so one shown later does not stall a frame.
    void decodeAhead(const Node& scene) {
        if (!drawing_) return;
        std::vector<std::shared_ptr<Texture>> hidden;
        forEachPicture(scene, true, [&](const std::shared_ptr<Texture>& t, bool shown) {
            if (t->isLoaded()) return;
            if (!shown) {
                hidden.push_back(t);
                return;
            }
            textures_.decodeAhead(t);
            incoming_.push_back(t);
        });
        for (const auto& t : hidden) textures_.decodeAhead(t);
    }

    template <class Visit>
    static void forEachPicture(const Node& node, bool shown, const Visit& visit) {
        shown = shown && node.isVisible();
        node.forEachPicture([&](const std::shared_ptr<Texture>& t) { visit(t, shown); });
        for (const Node* child : node.sortedChildren()) forEachPicture(*child, shown, visit);
    }

    // The renderer's copies of the incoming pictures, made a few at a time
    // in the frames before they show, so no frame makes them all.
    void prepareIncoming(Renderer& renderer) {
        std::size_t budget = kPrepareBytesPerFrame;
        for (auto it = incoming_.begin(); it != incoming_.end() && budget > 0;) {
            if (!(*it)->loadIfReady()) {
                ++it;
                continue;
            }
            const std::size_t done = renderer.prepare(**it);
            budget -= std::min(budget, done);
            it = incoming_.erase(it);
        }
    }

    // A scene has arrived: the pictures neither it nor a scene that followed
    // it before uses are let go.
    void settlePictures() {
        if (!running_) return;
        const std::string& name = running_->name;
        if (!settledScene_.empty() && settledScene_ != name)
            successors_[settledScene_].insert(name);
        settledScene_ = name;
        std::set<std::string> keep;
        for (const std::string& next : successors_[name]) {
            const auto& uses = sceneUses_[next];
            keep.insert(uses.begin(), uses.end());
        }
        textures_.dropUnused(keep);
        sceneUses_[name] = textures_.namesInUse();
    }

    // Draws children with negative z, then the node, then the rest, which relies on
    // sortedChildren() being in rising z order. For z of -1, 0 and 2, the node comes between -1
    // and 0. A hidden node hides its whole subtree and is not counted.
    void drawTree(Renderer& renderer, const Node& node, const Affine& parent) {
        if (!node.isVisible()) return;
        const Affine world = parent * node.toParentTransform();
        const auto& children = node.sortedChildren();  // drawing changes no tree
        std::size_t i = 0;
        for (; i < children.size() && children[i]->z() < 0; ++i)
            drawTree(renderer, *children[i], world);
        node.draw(renderer, world);
        ++drawnNodes_;
        for (; i < children.size(); ++i) drawTree(renderer, *children[i], world);
    }

    void drawStats(Renderer& renderer) {
        const long fps = lastDt_ > 0 ? std::lround(1.0 / lastDt_) : 0;
        const float y = 4;
        renderer.fillRect({0, 0, 120, 22}, {0, 0, 0}, 160);
        drawNumber(renderer, fps, 48, y);
        drawNumber(renderer, static_cast<long>(drawnNodes_), 116, y);
    }

    std::vector<Claim> listenersTopmostFirst() const {
        std::vector<Claim> out;
        auto nodes = nodesInDrawOrder(*running_);
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            for (const TouchListener& l : (*it)->touchListeners()) {
                out.push_back({*it, std::make_shared<TouchListener>(l)});
            }
        }
        return out;
    }

    void dropClaims() {
        for (auto& [id, finger] : fingers_) finger.claims.clear();
    }

    void endLiftedTouches() {
        std::vector<int> lifted;
        for (const auto& [id, finger] : fingers_) {
            if (finger.lifted) lifted.push_back(id);
        }
        for (int id : lifted) {
            if (auto it = fingers_.find(id); it != fingers_.end() && it->second.lifted)
                touchUp(id, it->second.touch.location);
        }
    }

    CoreOptions options_;
    // Declared before recorder_, whose clock reads it.
    double time_ = 0;
    Recorder recorder_;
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

    std::map<int, Finger> fingers_;
    std::vector<Node*> snapshot_;

    // Pictures: what the incoming scene still needs made, and which
    // scenes followed which (and what they showed), so a scene's successor
    // finds its pictures still there.
    static constexpr std::size_t kPrepareBytesPerFrame = 1u << 20;
    bool drawing_ = false;
    bool fadeJustBegan_ = false;
    std::vector<std::shared_ptr<Texture>> incoming_;
    std::string settledScene_;
    std::map<std::string, std::set<std::string>> successors_;
    std::map<std::string, std::set<std::string>> sceneUses_;
};

void CoreImpl::touchDown(int id, Vec2 point) {
    if (auto it = fingers_.find(id); it != fingers_.end())
        touchCancel(id);  // a lost up: end it first
    Finger& finger = fingers_[id];
    finger.touch = {id, point, point, point};
    if (inputBlocked()) return;
    for (const Claim& c : listenersTopmostFirst()) {
        if (!c.listener->began) continue;
        const bool claimed = c.listener->began(finger.touch);
        if (inputBlocked()) return;  // it started a hand-over: the touch is gone with the scene
        if (!claimed) continue;
        finger.claims.push_back(c);
        if (c.listener->swallow) break;
    }
}

void CoreImpl::touchMove(int id, Vec2 point) {
    auto it = fingers_.find(id);
    if (it == fingers_.end() || it->second.lifted) return;  // not down (a mouse with no button)
    Touch& t = it->second.touch;
    t.previousLocation = t.location;
    t.location = point;
    if (inputBlocked()) return;
    const Touch touch = t;
    const auto claims = it->second.claims;
    for (const Claim& c : claims) {
        if (c.listener->moved) c.listener->moved(touch);
        if (inputBlocked()) return;
    }
}

void CoreImpl::touchUp(int id, Vec2 point) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    if (!loopRunning_ && !ended_) {
        it->second.lifted = true;
        it->second.touch.previousLocation = it->second.touch.location;
        it->second.touch.location = point;
        return;
    }
    Touch touch = it->second.touch;
    touch.previousLocation = touch.location;
    touch.location = point;
    const auto claims = std::move(it->second.claims);
    fingers_.erase(it);
    if (inputBlocked()) return;
    for (const Claim& c : claims) {
        if (c.listener->ended) c.listener->ended(touch);
        if (inputBlocked()) return;
    }
}

void CoreImpl::touchCancel(int id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    const Touch touch = it->second.touch;
    const auto claims = std::move(it->second.claims);
    fingers_.erase(it);
    for (const Claim& c : claims) {
        if (c.listener->cancelled) c.listener->cancelled(touch);
        if (inputBlocked()) return;
    }
}

void CoreImpl::keyReleased(Key key) {
    if (inputBlocked()) return;
    std::vector<std::function<void(Key)>> listeners;
    for (Node* n : nodesInDrawOrder(*running_)) {
        for (const auto& l : n->keyListeners()) listeners.push_back(l);
    }
    for (const auto& l : listeners) {
        if (l) l(key);
        if (inputBlocked()) return;
    }
}

}  // namespace

std::unique_ptr<EngineCore> EngineCore::create(const CoreOptions& options,
                                               std::unique_ptr<AudioDevice> audio) {
    // audio may be null; the constructor then puts in the silent device.
    return std::make_unique<CoreImpl>(options, std::move(audio));
}

}  // namespace engine
