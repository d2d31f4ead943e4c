/*
 * Takes a tool through its stage by swapping the actions on its sprite. A quick pulse marks it
 * available, pick stops that pulse, letGo starts a slower one at home, and endStage sends it away
 * and opens the next tool.
 */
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
    // Must come before the tint, which it would stop too.
    tool->stopAllActions();
    tool->run(engine::tintTo(0.5, kWhite));
}

void putHome(engine::Node* tool, engine::Vec2 home) {
    tool->setPosition(home);
    // Adds to whatever is running, so it counts on pickUp having ended the earlier pulse.
    pulse(tool, 0.5);
}

void Tool::takeRect() { rect = boxAtHome(sprite, home); }

void Tool::pick() {
    isActive = true;
    pickUp(sprite);
}

void Tool::letGo() {
    isActive = false;
    putHome(sprite, home);
}

Tool* heldTool(std::initializer_list<Tool*> tools) {
    for (Tool* tool : tools) {
        if (tool->isActive) return tool;
    }
    return nullptr;
}

void endStage(Tool& tool, Tool* next, engine::Vec2 exit, double exitSeconds, bool& isBusy) {
    stopEffects();
    tool.isActive = false;
    // From here on canPick refuses this tool.
    tool.isDone = true;
    isBusy = false;
    if (next) makeAvailable(next->sprite);
    tool.sprite->run(engine::moveTo(exitSeconds, exit));
}

void startStrokeSound(bool& isStrokeSoundOn, const char* file, bool loop) {
    // Later moves of the same stroke end here, so the sound is not restarted.
    if (isStrokeSoundOn) return;
    isStrokeSoundOn = true;
    playEffect(file, loop);
}

}  // namespace game
