/*
 * Takes the game from the running scene to a named one: it builds and fades at once when the named
 * scene's files are here, and otherwise leaves a node on the running scene that polls for them. A
 * request enters through handOverTo, which first cancels any earlier wait on that scene. While
 * waiting, step runs on each update, redraws the ring and, once the files are complete and no fade
 * is running, calls handOverTo again, which then takes the direct way.
 */
#include "game/kit/hand_over.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "game/kit/layout.h"
#include "game/kit/scene_map.h"

namespace game {
namespace {

// A ring of the reward stars, lit one by one as the files come, turning
// slowly; above everything the scene shows, the exit dialog too.
constexpr double kPi = 3.14159265358979323846;
constexpr int kRingStars = 12;
constexpr float kRingRadius = 70;
constexpr float kStarScale = 0.9f;
constexpr float kTurnDegreesPerSecond = 90;
constexpr uint8_t kUnlitOpacity = 70;
constexpr int kRingZ = 600;
// A wait shorter than this shows nothing: no ring flashes up and away.
constexpr double kShowAfterSeconds = 0.25;
constexpr std::array<engine::Color3, 4> kLitColours{
    {{255, 214, 64}, {255, 128, 176}, {96, 184, 255}, {120, 224, 128}}};
// The chosen customer breathes as he did on the selection.
constexpr double kPulseHalf = 0.3;
constexpr float kPulseDepth = 0.9f;

class WaitingHandOver final : public engine::Node {
public:
    WaitingHandOver() {
        for (int i = 0; i < kRingStars; ++i) {
            // Sine gives x and cosine y, so star 0 sits at (0, 70) and star 3, a quarter turn on,
            // at (70, 0).
            const double angle = 2 * kPi * i / kRingStars;
            const engine::Vec2 at{static_cast<float>(kRingRadius * std::sin(angle)),
                                  static_cast<float>(kRingRadius * std::cos(angle))};
            auto star = engine::Sprite::create(kWaitSignPicture);
            star->setPosition(at);
            star->setScale(kStarScale);
            stars_.push_back(addChild(std::move(star)));
        }
        setVisible(false);
    }

    // The waiting hand-over of `scene`, if it has one.
    static WaitingHandOver* in(engine::Scene* scene) {
        if (scene == nullptr) return nullptr;
        for (const auto& child : scene->children()) {
            if (auto* waiting = dynamic_cast<WaitingHandOver*>(child.get())) return waiting;
        }
        return nullptr;
    }

    void waitFor(const std::string& scene, double fade, WaitSign sign) {
        scene_ = scene;
        fade_ = fade;
        waited_ = 0;
        ring_ = !sign.pulse;
        // Read once, so the ring stays where the node was at the request even if the node goes on
        // moving.
        setPosition(sign.at ? sign.at->worldPosition() : kScreenCentre);
        // A node already pulsing is left alone: a second pulse would run beside the first and take
        // a scale from mid-swing, say 0.95 instead of 1, as its rest size.
        if (sign.pulse && sign.at && sign.at != pulsing_) {
            using namespace engine;
            const float scale = sign.at->scale();
            sign.at->run(repeatForever(
                sequence(scaleTo(kPulseHalf, scale * kPulseDepth), scaleTo(kPulseHalf, scale))));
            pulsing_ = sign.at;
        }
        scheduleUpdate([this](double dt) { step(dt); });
    }

    // Must bear being called twice in a row: step cancels before it calls handOverTo, which
    // cancels the same node again. The pulse goes on and pulsing_ keeps its node.
    void cancel() {
        scene_.clear();
        setVisible(false);
        unscheduleUpdate();
    }

private:
    void step(double dt) {
        waited_ += dt;
        setRotation(std::fmod(rotation() + static_cast<float>(dt) * kTurnDegreesPerSecond, 360.0f));
        const double arrived = engine::arrivals().arrived(scene_);
        light(arrived);
        setVisible(ring_ && waited_ >= kShowAfterSeconds);
        // Gone already when another hand-over took the player on.
        if (engine::director().runningScene() != parent()) return cancel();
        if (arrived < 1 || engine::director().isFading()) return;
        // Copied because cancel clears scene_ and handOverTo takes the name by reference: passing
        // the member would hand over an empty name.
        const std::string scene = scene_;
        const double fade = fade_;
        cancel();
        handOverTo(scene, fade);
    }

    void light(double arrived) {
        // Rounded down, so an arrived value of 0.5 lights 6 stars, 0.99 lights 11, and the twelfth
        // waits for everything.
        const int lit = static_cast<int>(std::floor(arrived * kRingStars));
        for (int i = 0; i < kRingStars; ++i) {
            engine::Sprite* star = stars_[static_cast<std::size_t>(i)];
            star->setOpacity(i < lit ? 255 : kUnlitOpacity);
            star->setColor(i < lit ? kLitColours[static_cast<std::size_t>(i) % kLitColours.size()]
                                   : engine::Color3{255, 255, 255});
        }
    }

    std::vector<engine::Sprite*> stars_;
    std::string scene_;
    double fade_ = kHandOverFade;
    double waited_ = 0;
    bool ring_ = true;
    engine::Node* pulsing_ = nullptr;
};

bool buildAndFade(const std::string& sceneName, double fadeSeconds) {
    // Built before the director is asked to replace anything, so a failure leaves the running
    // scene as it is.
    auto scene = createSceneNamed(sceneName);
    if (!scene) {
        engine::log("scene frame: cannot build " + sceneName + ", staying here");
        return false;
    }
    engine::director().replace(std::move(scene), fadeSeconds);
    return true;
}

}  // namespace

bool handOverTo(const std::string& sceneName, double fadeSeconds, WaitSign sign) {
    engine::Director& director = engine::director();
    engine::Scene* here = director.runningScene();
    WaitingHandOver* waiting = WaitingHandOver::in(here);
    if (waiting) waiting->cancel();
    const bool arrived = engine::arrivals().arrived(sceneName) >= 1;
    if (!arrived && director.isFading()) {
        // As the engine drops a replacement asked for during a fade, without
        // building a scene whose files are not here.
        engine::log("replace with " + sceneName + " dropped: a hand-over is already under way");
        return false;
    }
    // With no running scene there is nothing to hang a wait on, so the build is tried even without
    // the files.
    if (arrived || here == nullptr) return buildAndFade(sceneName, fadeSeconds);
    engine::arrivals().comingUp(sceneName);
    if (!waiting) waiting = here->addChild(std::make_unique<WaitingHandOver>(), kRingZ);
    waiting->waitFor(sceneName, fadeSeconds, sign);
    return true;
}

}  // namespace game
