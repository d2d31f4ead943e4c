/*
 * Drives the game's engine without a window and draws its frames into memory, so that their cost
 * can be measured. A Session creates and installs the engine, then a software target, then the
 * draw list bound to that target's renderer. Scenes enter through handOver, time moves on by
 * stepped frames or scripts, and draw times one frame as it stands. The free functions sum up
 * timings, weigh the pictures in a node tree and set the stored values a scene starts from.
 */
#include "session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sdl_drawing/hidden_parts.h"
#include "engine/sprite.h"
#include "game/customers/customer.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"
#include "game/shell/game_application.h"

namespace bench {

Spread spreadOf(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    // Nearest rank, with no interpolation: the 99th percentile of 150 samples is ceil(148.5) =
    // 149, so index 148, the second largest. With 50 samples the rank is 50 and p99 equals the
    // maximum.
    auto at = [&](double q) {
        const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
        return samples[std::clamp<std::size_t>(i, 1, samples.size()) - 1];
    };
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return {median, at(0.99), samples.back()};
}

namespace {

// `mine` removes repeats by address within one walk, so a texture shared by many nodes adds to
// `out` once.
void addPicture(const std::shared_ptr<engine::Texture>& t, PictureBytes& out,
                std::set<const engine::Texture*>& mine, PictureLedger* ledger) {
    // A picture not decoded yet holds nothing: it is not among those held.
    if (!t || !t->isLoaded() || !mine.insert(t.get()).second) return;
    // The untrimmed size takes four bytes a pixel: 640 x 1096 gives 2,805,760.
    const PictureBytes one{
        1, t->bytes(),
        static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4};
    // Assigned, not added: a file met again in a later scene replaces its entry, so totalOf still
    // counts it once.
    if (ledger) (*ledger)[t->file] = one;
    ++out.pictures;
    out.held += one.held;
    out.untrimmed += one.untrimmed;
}

void collect(const engine::Node& node, PictureBytes& out, std::set<const engine::Texture*>& mine,
             PictureLedger* seen) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(&node))
        addPicture(s->texture(), out, mine, seen);
    if (auto* b = dynamic_cast<const engine::Button*>(&node)) {
        addPicture(b->normalTexture(), out, mine, seen);
        addPicture(b->pressedTexture(), out, mine, seen);
    }
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(&node))
        addPicture(p->texture(), out, mine, seen);
    for (const auto& child : node.children()) collect(*child, out, mine, seen);
}

}  // namespace

PictureBytes picturesOf(const engine::Node& root, PictureLedger* ledger) {
    PictureBytes out;
    std::set<const engine::Texture*> mine;
    collect(root, out, mine, ledger);
    return out;
}

PictureBytes totalOf(const PictureLedger& ledger) {
    PictureBytes total;
    for (const auto& [file, one] : ledger) {
        total.pictures += one.pictures;
        total.held += one.held;
        total.untrimmed += one.untrimmed;
    }
    return total;
}

const game::Customer& benchCustomer() { return *game::customers().at(1); }

void storeCustomerFor(Session& s, const std::string& scene) {
    if (const int customer = game::customerOfScene(scene); customer >= 0) {
        s.setStore(game::kFinalKey, customer);
    }
    // Comes second so that its value for kFinalKey stands even if the lookup above has stored one.
    if (scene == game::kFinalScene) {
        s.setStore(game::kFinalKey, 1);
        s.setStore(game::kIdKey, 3);
    }
}

bool sceneExists(const std::string& scene) {
    const auto names = game::sceneNames();
    return std::find(names.begin(), names.end(), scene) != names.end();
}

engine::Texture opaqueFullScreen() {
    engine::Texture picture;
    picture.file = "floor";
    picture.width = kWidth;
    picture.height = kHeight;
    picture.trim = {0, 0, kWidth, kHeight};
    picture.opaque = true;
    picture.pixels = engine::PixelStore::opaque(
        std::vector<uint32_t>(static_cast<std::size_t>(kWidth) * kHeight, 0x806040FFu));
    return picture;
}

Session::Session(const std::string& assetsDir) {
    engine::headless::Options options;
    options.app = game::appInfo();
    options.assetsDir = assetsDir;
    engine_ = engine::headless::HeadlessEngine::create(options);
    engine::install(engine_.get());
    engine_->setFrameStatsVisible(false);  // as the game's start-up does
    // The log callback reaches through engine_, so the engine has to exist before the target.
    target_ = engine::sdl::OffscreenTarget::create(
        kWidth, kHeight, [this](const std::string& text) { engine_->log(text); });
    if (!target_) throw std::runtime_error("cannot make an offscreen software renderer");
    frame_ = engine::DrawList(&target_->renderer());
}

// Members are destroyed in reverse order of declaration, which would take target_ before engine_,
// hence the explicit resets.
Session::~Session() {
    // The scenes may hold pictures drawn on the target: they go first.
    engine_.reset();
    target_.reset();
    engine::install(nullptr);
}

// The time covers recording the scene as well as playing and presenting it. The engine is not
// stepped here; call step() between draws to move on.
double Session::draw() {
    const double start = now();
    auto& renderer = target_->renderer();
    renderer.resetCounts();
    renderer.beginFrame(kWidth, kHeight, engine_->view().designSize);
    // Recorded and played as the window plays its frames.
    frame_.clear();
    engine_->core().render(frame_);
    engine::sdl::playVisible(frame_, renderer);
    target_->present();
    return now() - start;
}

void Session::playHeadless(const Script& script) {
    auto& e = *engine_;
    play(script,
         Player{[&e] { e.frame(); }, [&e](engine::Vec2 p) { e.touchDown(p); },
                [&e](engine::Vec2 p) { e.touchMove(p); }, [&e](engine::Vec2 p) { e.touchUp(p); },
                [&e] { return celebrationsIn(e.events()); }});
}

void Session::handOver(std::unique_ptr<engine::Scene> scene) {
    // Kept only to compare addresses, as the move below empties `scene`.
    engine::Scene* wanted = scene.get();
    auto& director = engine_->director();
    // The first scene starts without a fade, and no frame is stepped before returning.
    if (!director.runningScene()) {
        director.run(std::move(scene));
        return;
    }
    // The old scene may still be running when the fade begins, so the loop waits both for the new
    // one to take over and for the fade to end.
    director.replace(std::move(scene), 1.0);
    while (director.runningScene() != wanted || director.isFading()) engine_->frame();
}

}  // namespace bench
