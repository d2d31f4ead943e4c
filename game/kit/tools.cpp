#include "game/kit/tools.h"

#include "engine/actions.h"
#include "game/kit/effects.h"

namespace game {

void pulse(engine::Node* tool, double half) {
    using namespace engine;
    tool->run(repeatForever(sequence(scaleTo(half, 0.9f), scaleTo(half, 1.0f))));
}

void greyOut(engine::Node* tool) { tool->run(engine::tintTo(0.5, kGrey)); }

void makeAvailable(engine::Node* tool) {
    pulse(tool, kAvailablePulseHalf);
    tool->run(engine::tintTo(0.5, kWhite));
}

void pickUp(engine::Node* tool) {
    tool->setScale(1.0f);
    tool->stopAllActions();
    tool->run(engine::tintTo(0.5, kWhite));
}

void putHome(engine::Node* tool, engine::Vec2 home) {
    tool->setPosition(home);
    pulse(tool, 0.5);
}

void startStrokeSound(bool& isStrokeSoundOn, const char* file, bool loop) {
    if (isStrokeSoundOn) return;
    isStrokeSoundOn = true;
    playEffect(file, loop);
}

}  // namespace game
