#pragma once
// The star burst that marks a finished step, its flash, the blinking eyes,
// the breathing of a picture that invites a touch, and the two short forms
// every scene uses for its sound effects.

#include "engine/engine.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/services.h"
#include "engine/sprite.h"

namespace game {

// A sound effect, once or looped, and every effect stopped.
inline void playEffect(const char* file, bool loop = false) {
    engine::audio().playEffect(file, loop);
}
inline void stopEffects() { engine::audio().stopAllEffects(); }

// 300 stars from "c_star.png", added to `layer` at z 5 at `position` and
// stopped at once, so nothing shows until the first flash.
engine::ParticleSystem* addStarBurst(engine::Node* layer, engine::Vec2 position);

// Restarts the burst and stops it again 1 s later; the wait runs on
// `carrier` (the scene's next button, visible or not).
void starFlash(engine::ParticleSystem* burst, engine::Node* carrier);

// An endless gentle pulse: scale to 0.9 over 1 s, then to 1.1 over 1 s.
void breathe(engine::Node* node);

// Endless on eyesClosed: closed and open swapped, 0.2 s closed, 0.7 s open,
// starting closed.
void startBlink(engine::Sprite* eyesOpen, engine::Sprite* eyesClosed);

}  // namespace game
