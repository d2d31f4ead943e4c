#pragma once
// The first scene: one full-screen picture held for 1.5 s, then a 0.8 s fade
// to the home scene. It takes no touch and no key.

#include <memory>

#include "engine/scene.h"
#include "engine/sprite.h"

namespace game {

class SplashScene : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool build();

    engine::Sprite* picture = nullptr;  // the full-screen splash picture
};

}  // namespace game
