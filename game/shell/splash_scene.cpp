#include "game/shell/splash_scene.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "game/kit/layout.h"
#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"

namespace game {

namespace {
constexpr double kHoldSeconds = 1.5;
constexpr double kFadeToHome = 0.8;
}  // namespace

std::unique_ptr<engine::Scene> SplashScene::createScene() {
    return makeScene<SplashScene>("SplashScene");
}

bool SplashScene::build() {
    using namespace engine;
    if (!Layer::init()) return false;
    picture = addSprite(this, "Splash.jpg", kScreenCentre, 1);
    // A move to where it already is: the hold before the home scene.
    picture->run(sequence(moveTo(kHoldSeconds, kScreenCentre),
                           call([] { handOverTo(nextSceneOf("SplashScene"), kFadeToHome); })));
    return true;
}

}  // namespace game
