/*
 * Times the drawing of single scenes against the cost of one full-screen picture, and lists the
 * draw calls of one chosen frame. measureFloor gives the reference time that measureScenes divides
 * each scene's median frame by. Both the table and the listing prepare a scene in the same order:
 * store the customer, build the scene, hand it to the session, play its script up to the middle of
 * the task, then draw. For the listing, a renderer that wraps the real one prints each call as the
 * engine makes it.
 */
#include "measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/sprite.h"
#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"

namespace bench {

std::vector<std::string> tableScenes() {
    std::vector<std::string> names = game::sceneNames();
    std::erase(names, "SplashScene");
    return names;
}

// Draws one opaque full-screen picture per frame, with present inside the timed span, and returns
// the median in milliseconds. Two extra frames are run and left out of the times, so `frames`
// samples remain.
double measureFloor(const std::string& assetsDir, int frames) {
    Session s(assetsDir);
    engine::Texture picture = opaqueFullScreen();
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

// One session serves all rows, so scenes are visited one after another on the same engine.
// `activity` and `whole` are overwritten at the end with the picture totals gathered over the
// measured scenes. o.frames must be above zero because the averages divide by it.
std::vector<SceneRow> measureScenes(const std::string& assetsDir, const Options& o, double floorMs,
                                    PictureBytes& activity, PictureBytes& whole) {
    Session s(assetsDir);
    std::vector<SceneRow> rows;
    PictureLedger seenActivity;
    PictureLedger seenAll;
    for (const std::string& name : tableScenes()) {
        SceneRow row;
        row.name = name;
        // A scene that does not exist gets a row marked missing even when `only` names another
        // one; an existing scene that `only` filters out gets no row at all.
        if (!sceneExists(name) || (!o.only.empty() && o.only != name)) {
            row.missing = !sceneExists(name);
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
        s.playHeadless(midTaskScript(activityOf(name)));

        for (int i = 0; i < 3; ++i) {  // the first frames make the renderer's copies
            s.step();
            s.draw();
        }
        std::vector<double> times;
        double pixels = 0, calls = 0;
        for (int i = 0; i < o.frames; ++i) {
            s.step();
            // Just the draw is timed; the step before it stays out of frameMs. The counts are
            // added up after every draw, so they have to describe that one frame.
            times.push_back(s.draw());
            pixels += static_cast<double>(s.target().renderer().counts().pixels);
            calls += static_cast<double>(s.target().renderer().counts().calls);
        }
        row.frameMs = ms(spreadOf(times).median);
        row.floorRatio = floorMs > 0 ? row.frameMs / floorMs : 0;
        // Mean pixels per frame as a multiple of the screen: 120 frames that cover 288 screens'
        // worth of pixels in all give 2.4.
        row.overdraw = pixels / o.frames / kScreenPixels;
        row.drawCalls = calls / o.frames;

        const engine::Scene& running = *s.eng().director().runningScene();
        const bool activityScene = activityOf(name).has_value();
        // The row takes this scene's own bytes from the return value, while the ledgers collect
        // pictures across scenes. A scene without an activity passes no ledger here and so counts
        // only towards the whole game, through the second call.
        row.bytes = picturesOf(running, activityScene ? &seenActivity : nullptr);
        picturesOf(running, &seenAll);

        // Built a second time while the first copy is still the running scene, which is what makes
        // this the warm time. The copy is never handed over, and it is destroyed after the time is
        // taken.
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
        // Presenting after each call makes the renderer finish it inside the timed span; without
        // this, a call's cost could fall on a later one.
        target_.present();
        print("texture", t.file, before, s, t.drawnBands().size(), now() - start);
        const double degrees = std::atan2(-m.b, m.a) * 180.0 / 3.14159265358979;
        // The extra line comes only for a turn beyond 0.001 degrees or an x scale more than 0.0001
        // away from 1, so plainly placed pictures take one line. With a = 0 and b = -1 the turn
        // reads 90 degrees.
        if (std::fabs(degrees) > 1e-3 || std::fabs(std::hypot(m.a, m.b) - 1) > 1e-4)
            std::printf("  %-8s scaled %.3f x %.3f, turned %.3f degrees\n", "",
                        std::hypot(m.a, m.b), std::hypot(m.c, m.d), degrees);
    }
    void drawPoint(engine::Texture& t, engine::Vec2 c, float size, float degrees,
                   const engine::DrawStyle& s) override {
        const auto before = r_.counts().pixels;
        const double start = now();
        r_.drawPoint(t, c, size, degrees, s);
        target_.present();
        // Points are summed up instead of printed, since a line per particle would swamp the
        // listing. done() prints the sum, so it has to be called after the render.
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
    // Without an "@" the position is npos and substr returns the whole text, so `scene` is right
    // in both forms.
    const std::string scene = what.substr(0, at);
    Session s(assetsDir);
    storeCustomerFor(s, scene);
    if (at == std::string::npos) {
        s.handOver(game::createSceneNamed(scene));
        s.playHeadless(midTaskScript(activityOf(scene)));
    } else {
        s.handOver(game::createSceneNamed("Home"));
        s.draw();
        s.eng().director().replace(game::createSceneNamed(scene), 1.0);
        s.playHeadless({waitFor(std::atof(what.c_str() + at + 1))});
    }
    // An ordinary frame first, so that the renderer's copies of the pictures are made before the
    // listed frame. The counts are reset after it, which keeps it out of the overdraw printed
    // below.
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

}  // namespace bench
