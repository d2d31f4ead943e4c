#include "game/kit/effects.h"

#include <memory>

#include "engine/actions.h"

namespace game {

engine::ParticleSystem* addStarBurst(engine::Node* layer, engine::Vec2 position) {
    auto burst = engine::ParticleSystem::explosion(300);
    burst->setTexture("c_star.png");
    engine::ParticleSettings& s = burst->settings();
    // A very short base life: with the preset's 2 s life variance about half
    // of the stars vanish at once and the rest fly for up to 2 s.
    s.life = 0.006f;
    s.startSize = 25;
    s.endSize = 15;
    s.startSpinVariance = 20;
    s.angle = 90;
    s.angleVariance = 180;
    // Given as 128 on a 0..1 scale: the engine clamps them to full intensity,
    // which is the white, slightly transparent star the scenes were made with.
    s.startColor = {128, 128, 128, 0.6f};
    s.endColor = {128, 128, 128, 0.6f};
    burst->setPosition(position);
    engine::ParticleSystem* raw = layer->addChild(std::move(burst), 5);
    raw->stop();
    return raw;
}

void starFlash(engine::ParticleSystem* burst, engine::Node* carrier) {
    using namespace engine;
    burst->restart();
    carrier->run(sequence(delay(1.0), call([burst] { burst->stop(); })));
}

void breathe(engine::Node* node) {
    using namespace engine;
    node->run(repeatForever(sequence(scaleTo(1.0, 0.9f), scaleTo(1.0, 1.1f))));
}

void startBlink(engine::Sprite* eyesOpen, engine::Sprite* eyesClosed) {
    using namespace engine;
    auto closeEyes = [eyesOpen, eyesClosed] {
        eyesClosed->setVisible(true);
        eyesOpen->setVisible(false);
    };
    auto openEyes = [eyesOpen, eyesClosed] {
        eyesClosed->setVisible(false);
        eyesOpen->setVisible(true);
    };
    // Closed from the very first picture, before the first step has run.
    closeEyes();
    eyesClosed->run(
        repeatForever(sequence(call(closeEyes), delay(0.2), call(openEyes), delay(0.7))));
}

}  // namespace game
