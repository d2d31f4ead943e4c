#include "measure.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/sprite.h"
#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"

namespace bench {

namespace {

double ms(double seconds) { return seconds * 1000.0; }

// The scene's customer, as the customer selection would have stored it.
void storeCustomerFor(Session& s, const std::string& scene) {
    if (scene.rfind("Play", 0) != 0) return;
    const int number = std::atoi(scene.c_str() + 4);
    if (number >= 1 && number <= 16) s.setStore(game::kFinalKey, (number - 1) / 4);
    if (number == 17) {
        s.setStore(game::kFinalKey, 1);
        s.setStore(game::kIdKey, 3);
    }
}

bool exists(const std::string& scene) {
    const auto names = game::sceneNames();
    return std::find(names.begin(), names.end(), scene) != names.end();
}

}  // namespace

std::vector<std::string> tableScenes() {
    std::vector<std::string> names{"Home", "Selection1"};
    for (int i = 1; i <= 17; ++i) names.push_back("Play" + std::to_string(i));
    return names;
}

double measureFloor(const std::string& assetsDir, int frames) {
    Session s(assetsDir);
    engine::Texture picture;
    picture.file = "floor";
    picture.width = kWidth;
    picture.height = kHeight;
    picture.trim = {0, 0, kWidth, kHeight};
    picture.opaque = true;
    picture.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0x806040FFu);
    auto& renderer = s.target().renderer();
    std::vector<double> times;
    for (int i = 0; i < frames + 2; ++i) {
        const double start = now();
        renderer.beginFrame(kWidth, kHeight, {kWidth, kHeight});
        renderer.drawTexture(picture, engine::Affine{}, engine::DrawStyle{});
        s.target().present();
        if (i >= 2) times.push_back(now() - start);  // the first copies make the texture
    }
    return ms(spreadOf(times).median);
}

std::vector<SceneRow> measureScenes(const std::string& assetsDir, const Options& o,
                                    double floorMs, PictureBytes& activity, PictureBytes& whole) {
    Session s(assetsDir);
    std::vector<SceneRow> rows;
    PictureLedger seenActivity;
    PictureLedger seenAll;
    for (const std::string& name : tableScenes()) {
        SceneRow row;
        row.name = name;
        if (!exists(name) || (!o.only.empty() && o.only != name)) {
            row.missing = !exists(name);
            if (row.missing) rows.push_back(row);
            continue;
        }
        storeCustomerFor(s, name);
        double start = now();
        auto scene = game::createSceneNamed(name);
        row.buildColdMs = ms(now() - start);
        if (!scene) {
            row.missing = true;
            rows.push_back(row);
            continue;
        }
        s.handOver(std::move(scene));
        s.playHeadless(midTaskScript(familyOf(name)));

        for (int i = 0; i < 3; ++i) {  // the first frames make the renderer's copies
            s.step();
            s.draw();
        }
        std::vector<double> times;
        double pixels = 0, calls = 0;
        for (int i = 0; i < o.frames; ++i) {
            s.step();
            times.push_back(s.draw());
            pixels += static_cast<double>(s.target().renderer().counts().pixels);
            calls += static_cast<double>(s.target().renderer().counts().calls);
        }
        row.frameMs = ms(spreadOf(times).median);
        row.floorRatio = floorMs > 0 ? row.frameMs / floorMs : 0;
        row.overdraw = pixels / o.frames / kScreenPixels;
        row.drawCalls = calls / o.frames;

        const engine::Scene& running = *s.eng().director().runningScene();
        const bool activityScene = familyOf(name) != Family::other;
        row.bytes = picturesOf(running, activityScene ? &seenActivity : nullptr);
        picturesOf(running, &seenAll);

        start = now();
        auto again = game::createSceneNamed(name);
        row.buildWarmMs = ms(now() - start);
        again.reset();
        rows.push_back(row);
    }
    activity = totalOf(seenActivity);
    whole = totalOf(seenAll);
    return rows;
}

namespace {

// The road of one customer: home, the selection, his four scenes, the final
// picture. Every frame is a whole frame of the game: input, step, drawing.
class Road {
public:
    Road(Session& s, bool draw, bool paced) : s_(s), draw_(draw), paced_(paced) {}

    void walk(PlayThrough& out) {
        auto& e = s_.eng();
        const double simulatedStart = e.time();
        s_.setStore(game::kFinalKey, 0);
        input([&] { e.director().run(game::createSceneNamed("Home")); });
        playScript({{Gesture::wait, 2.5, {}, {}, false},
                    {Gesture::tap, 0, {465, 248}, {}, false},  // play
                    {Gesture::wait, 1.2, {}, {}, false},
                    {Gesture::tap, 0, {450, 808}, {}, false},  // the second customer
                    {Gesture::wait, 3.2, {}, {}, false}});
        for (const char* scene : {"Play5", "Play6", "Play7", "Play8"}) {
            playScript(finishingScript(familyOf(scene)));
            pressNext(scene, out.notes);
            playScript({{Gesture::wait, 1.2, {}, {}, false}});
        }
        playScript({{Gesture::wait, 3.0, {}, {}, false}});
        out.road = "Home > Selection1 > Play5 > Play6 > Play7 > Play8 > Play17";
        out.simulatedSeconds = e.time() - simulatedStart;
        out.frames = static_cast<int>(frameTimes_.size());
        out.frameMs = spreadOf(frameTimes_);
        for (auto& [index, to] : handOverFrames_)
            out.handOvers.push_back({to, frameTimes_[index], 0});
    }

private:
    void playScript(const Script& script) {
        auto& e = s_.eng();
        play(script, Player{[this] { frame(); },
                            [&](engine::Vec2 p) { input([&] { e.touchDown(p); }); },
                            [&](engine::Vec2 p) { input([&] { e.touchMove(p); }); },
                            [&](engine::Vec2 p) { input([&] { e.touchUp(p); }); }});
    }

    // When the script did not finish a task (the scenes are still growing),
    // the next button is shown by hand so the road goes on.
    void pressNext(const char* scene, std::vector<std::string>& notes) {
        engine::Scene* running = s_.eng().director().runningScene();
        game::PlayScene* layer = nullptr;
        if (running && !running->children().empty())
            layer = dynamic_cast<game::PlayScene*>(running->children().front().get());
        if (layer && layer->nextButton && !layer->nextButton->isVisible()) {
            notes.push_back(std::string("the script did not finish ") + scene +
                            "'s task: its next button was shown by the benchmark");
            layer->nextButton->setVisible(true);
        }
        playScript({{Gesture::tap, 0, {547, 958}, {}, false}});
    }

    template <class Fn>
    void input(Fn fn) {
        const double start = now();
        fn();
        pendingInput_ += now() - start;
        noteHandOver();
    }

    void frame() {
        const double start = now();
        s_.step();
        noteHandOver();
        if (draw_) s_.draw();
        const double end = now();
        frameTimes_.push_back(end - start + pendingInput_);
        pendingInput_ = 0;
        for (auto& [index, to] : handOverFrames_) {
            if (index == kThisFrame) index = frameTimes_.size() - 1;
        }
        if (paced_) {
            const double rest = start + 1.0 / 60.0 - now();
            if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }

    // A scene record since the last look marks the frame being made now.
    void noteHandOver() {
        const auto& events = s_.eng().events();
        for (; seen_ < events.size(); ++seen_) {
            if (events[seen_].type == "scene") handOverFrames_.push_back({kThisFrame, events[seen_].name});
        }
    }

    static constexpr std::size_t kThisFrame = static_cast<std::size_t>(-1);
    Session& s_;
    bool draw_;
    bool paced_;
    double pendingInput_ = 0;
    std::size_t seen_ = 0;
    std::vector<double> frameTimes_;
    std::vector<std::pair<std::size_t, std::string>> handOverFrames_;
};

}  // namespace

PlayThrough measurePlayThrough(const std::string& assetsDir, bool paced) {
    Session s(assetsDir);
    PlayThrough out;
    Road(s, true, paced).walk(out);
    auto toMs = [](double& v) { v = ms(v); };
    toMs(out.frameMs.median);
    toMs(out.frameMs.p99);
    toMs(out.frameMs.max);
    for (HandOverFrame& h : out.handOvers) {
        toMs(h.ms);
        h.ratio = out.frameMs.median > 0 ? h.ms / out.frameMs.median : 0;
    }
    if (out.frameMs.median > 0) {
        out.p99Ratio = out.frameMs.p99 / out.frameMs.median;
        out.maxRatio = out.frameMs.max / out.frameMs.median;
    }
    return out;
}

double measureHeadless(const std::string& assetsDir, int roads, double& simulated) {
    simulated = 0;
    double wall = 0;
    for (int i = 0; i < roads; ++i) {
        Session s(assetsDir);
        PlayThrough ignored;
        const double start = now();
        Road(s, false, false).walk(ignored);
        wall += now() - start;
        simulated += ignored.simulatedSeconds;
    }
    return wall > 0 ? simulated / wall : 0;
}

}  // namespace bench
