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

// Passes every call on and prints it with the pixels it covered.
// Each call is finished at once, so its time is its own.
class ListingRenderer final : public engine::Renderer {
public:
    explicit ListingRenderer(engine::sdl::OffscreenTarget& t) : target_(t), r_(t.renderer()) {}
    void drawTexture(engine::Texture& t, const engine::Affine& m,
                     const engine::DrawStyle& s) override {
        const auto before = r_.counts().pixels;
        const double start = now();
        r_.drawTexture(t, m, s);
        target_.present();
        print("texture", t.file, before, s, t.drawnBands().size(), now() - start);
    }
    void drawPoint(engine::Texture& t, engine::Vec2 c, float size, float degrees,
                   const engine::DrawStyle& s) override {
        const auto before = r_.counts().pixels;
        const double start = now();
        r_.drawPoint(t, c, size, degrees, s);
        target_.present();
        pointSeconds_ += now() - start;
        ++points_;
        pointPixels_ += r_.counts().pixels - before;
    }
    void fillRect(const engine::Rect& rect, engine::Color3 c, uint8_t opacity) override {
        const auto before = r_.counts().pixels;
        const double start = now();
        r_.fillRect(rect, c, opacity);
        target_.present();
        print("rect", "", before, {c, opacity, false}, 1, now() - start);
    }
    void done() const {
        if (points_)
            std::printf("  %-8s %-28s %6.3f %7.3f ms  (%d particles)\n", "points", "",
                        static_cast<double>(pointPixels_) / kScreenPixels, ms(pointSeconds_),
                        points_);
    }

private:
    void print(const char* what, const std::string& file, std::uint64_t before,
               const engine::DrawStyle& s, std::size_t bands, double seconds) const {
        std::printf("  %-8s %-28s %6.3f %7.3f ms  colour %3d %3d %3d opacity %3d  bands %zu\n",
                    what, file.c_str(),
                    static_cast<double>(r_.counts().pixels - before) / kScreenPixels, ms(seconds),
                    s.color.r, s.color.g, s.color.b, s.opacity, bands);
    }
    engine::sdl::OffscreenTarget& target_;
    engine::sdl::SdlRenderer& r_;
    int points_ = 0;
    std::uint64_t pointPixels_ = 0;
    double pointSeconds_ = 0;
};

}  // namespace

void printDrawCalls(const std::string& assetsDir, const std::string& what) {
    // "Play6": the middle of its task; "Play6@0.7": 0.7 s into the fade to it.
    const auto at = what.find('@');
    const std::string scene = what.substr(0, at);
    Session s(assetsDir);
    storeCustomerFor(s, scene);
    if (at == std::string::npos) {
        s.handOver(game::createSceneNamed(scene));
        s.playHeadless(midTaskScript(familyOf(scene)));
    } else {
        s.handOver(game::createSceneNamed("Home"));
        s.draw();
        s.eng().director().replace(game::createSceneNamed(scene), 1.0);
        s.playHeadless({waitFor(std::atof(what.c_str() + at + 1))});
    }
    s.draw();
    auto& sdl = s.target().renderer();
    sdl.resetCounts();
    sdl.beginFrame(kWidth, kHeight, s.eng().view().designSize);
    ListingRenderer listing(s.target());
    std::printf("%s (share of the screen per call):\n", what.c_str());
    s.eng().core().render(listing);
    listing.done();
    std::printf("  overdraw %.3f in %llu calls\n",
                static_cast<double>(sdl.counts().pixels) / kScreenPixels,
                static_cast<unsigned long long>(sdl.counts().calls));
    PictureLedger held;
    const PictureBytes total = picturesOf(*s.eng().director().runningScene(), &held);
    std::printf("pictures held (KiB kept of KiB untrimmed):\n");
    for (const auto& [file, b] : held)
        std::printf("  %-30s %8.1f %8.1f\n", file.c_str(), b.held / 1024.0, b.untrimmed / 1024.0);
    std::printf("  %-30s %8.1f %8.1f  share %.3f\n", "all", total.held / 1024.0,
                total.untrimmed / 1024.0,
                total.untrimmed ? static_cast<double>(total.held) / total.untrimmed : 0.0);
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
        // As the game starts: the splash, which hands over to the home scene.
        input([&] { e.director().run(game::createSceneNamed("SplashScene")); });
        startFrames_ = 1;
        playScript({waitFor(2.5),
                    waitFor(2.5),
                    tapAt({465, 248}),  // play
                    waitFor(1.2),
                    tapAt({450, 808}),  // the second customer
                    waitFor(3.2)});
        for (const char* scene : {"Play5", "Play6", "Play7", "Play8"}) {
            playScript(finishingScript(familyOf(scene)));
            pressNext(scene, out.notes);
            playScript({waitFor(1.2)});
        }
        playScript({waitFor(3.0)});
        out.road = "SplashScene > Home > Selection1 > Play5 > Play6 > Play7 > Play8 > Play17";
        out.simulatedSeconds = e.time() - simulatedStart;
        out.frames = static_cast<int>(frameTimes_.size());
        out.frameMs = spreadOf(frameTimes_);
        for (auto& [index, to] : handOverFrames_) {
            if (index >= startFrames_) out.handOvers.push_back({to, frameTimes_[index], 0});
        }
        // The slowest frames, with what was on the screen.
        std::vector<std::size_t> order(frameTimes_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return frameTimes_[a] > frameTimes_[b]; });
        for (std::size_t i = 0; i < std::min<std::size_t>(order.size(), kSlowest); ++i)
            out.slowest.push_back({order[i], frameTimes_[order[i]], shown_[order[i]]});
    }

private:
    void playScript(const Script& script) {
        auto& e = s_.eng();
        play(script, Player{[this] { frame(); },
                            [&](engine::Vec2 p) { input([&] { e.touchDown(p); }); },
                            [&](engine::Vec2 p) { input([&] { e.touchMove(p); }); },
                            [&](engine::Vec2 p) { input([&] { e.touchUp(p); }); },
                            [&] { return celebrationsIn(e.events()); }});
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
        playScript({tapAt({547, 958})});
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
        const double stepped = now();
        if (draw_) s_.draw();
        const double end = now();
        frameTimes_.push_back(end - start + pendingInput_);
        char split[96];
        std::snprintf(split, sizeof split, " (input %.2f, step %.2f, draw %.2f ms)",
                      ms(pendingInput_), ms(stepped - start), ms(end - stepped));
        shown_.push_back(onScreen() + split);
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

    std::string onScreen() const {
        const auto& d = s_.eng().director();
        std::string what = d.runningScene() ? d.runningScene()->name : std::string("-");
        return d.isFading() ? "fading to " + what : what;
    }

    static constexpr std::size_t kThisFrame = static_cast<std::size_t>(-1);
    static constexpr std::size_t kSlowest = 12;
    std::size_t startFrames_ = 0;
    std::vector<std::string> shown_;
    Session& s_;
    bool draw_;
    bool paced_;
    double pendingInput_ = 0;
    std::size_t seen_ = 0;
    std::vector<double> frameTimes_;
    std::vector<std::pair<std::size_t, std::string>> handOverFrames_;
};

}  // namespace

void checkScripts(const std::string& assetsDir) {
    for (int i = 1; i <= 16; ++i) {
        const std::string name = "Play" + std::to_string(i);
        if (!exists(name)) continue;
        Session s(assetsDir);
        storeCustomerFor(s, name);
        s.handOver(game::createSceneNamed(name));
        const Script script = finishingScript(familyOf(name));
        s.playHeadless(script);
        engine::Scene* running = s.eng().director().runningScene();
        auto* layer = dynamic_cast<game::PlayScene*>(running->children().front().get());
        const bool done = layer && layer->nextButton && layer->nextButton->isVisible();
        std::printf("%-7s %s (%zu stages celebrated)\n", name.c_str(), done ? "finished" : "NOT finished", celebrationsIn(s.eng().events()));
    }
}

PlayThrough measurePlayThrough(const std::string& assetsDir, bool paced) {
    Session s(assetsDir);
    PlayThrough out;
    Road(s, true, paced).walk(out);
    auto toMs = [](double& v) { v = ms(v); };
    toMs(out.frameMs.median);
    toMs(out.frameMs.p99);
    toMs(out.frameMs.max);
    for (SlowFrame& f : out.slowest) toMs(f.ms);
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
