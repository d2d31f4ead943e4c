/*
 * Builds what the activity scenes have in common and ends their tool stages. The constructor turns
 * the quirks into frame settings and keeps the face pictures, from which the build step later
 * makes the sprites. Stars and blinking come after that, since they use the eye sprites; the stage
 * endings pass the tool on to endStage and then celebrate.
 */
#include "game/kit/activity_scene.h"

#include <string>
#include <utility>

#include "game/kit/effects.h"
#include "game/kit/store_keys.h"

namespace game {

FrameSpec activityFrame(const SceneQuirks& quirks) {
    FrameSpec frame = kActivityFrame;
    frame.nextShownAtStart = quirks.nextShownAtStart;
    frame.freezeBeforeNext = quirks.freezeBeforeNext;
    return frame;
}

std::vector<std::string> toolsInHand(
    std::initializer_list<std::pair<bool, const char*>> flagsAndNames) {
    std::vector<std::string> held;
    for (const auto& [inHand, name] : flagsAndNames) {
        if (inHand) held.emplace_back(name);
    }
    return held;
}

ShownLevel shownLevel(std::string what, int level, const engine::Sprite* layer) {
    ShownLevel shown;
    shown.what = std::move(what);
    shown.level = level;
    shown.layer = layer;
    // With no layer, opacity stays 0 and atRest true, so the level reads as settled.
    if (layer) {
        shown.opacity = layer->opacity();
        shown.atRest = layer->actionCount() == 0;
    }
    return shown;
}

// The face is copied, but its names are bare pointers, so the strings must outlive the scene's
// building.
ActivityScene::ActivityScene(const char* sceneName, const FacePictures& face,
                             const SceneQuirks& quirks)
    : PlayScene(sceneName, activityFrame(quirks)), face_(face), lipsAt_(quirks.lipsAt) {}

bool ActivityScene::buildFrameAndFace() {
    if (!buildPrologue()) return false;
    buildExitDialog();
    buildNextButton();
    buildFace();
    return true;
}

void ActivityScene::addStarsAndBlink(engine::Vec2 at) {
    starBurst = addStarBurst(this, at);
    startBlink(eyesOpen, eyesClosed);
}

void ActivityScene::finishStage(Tool& tool, Tool& next, engine::Vec2 exit, double exitSeconds,
                                bool& isBusy) {
    endStage(tool, &next, exit, exitSeconds, isBusy);
    celebrate("adjust.mp3");
}

void ActivityScene::finishLastStage(Tool& tool, std::initializer_list<const Tool*> chain,
                                    engine::Vec2 exit, double exitSeconds, bool& isBusy) {
    endStage(tool, nullptr, exit, exitSeconds, isBusy);
    for (const Tool* each : chain) {
        // The tool has already left by now; one unfinished tool in the chain holds back both the
        // button and the celebration, so the tools may finish in any order.
        if (!each->isDone) return;
    }
    nextButton->setVisible(true);
    celebrate("adjust.mp3");
}

void ActivityScene::buildFace() {
    customerNumber = readCustomerNumber();
    background = addSprite(this, "bg.jpg", kScreenCentre, 0);
    customer = addSprite(this, face_.customer, kScreenCentre, 0);
    board = addSprite(this, "c_board.png", kScreenCentre, 0);
    light = addSprite(this, "c_light.png", kScreenCentre, 0);
    eyesOpen = addSprite(this, face_.eyesOpen, kScreenCentre, 0);
    eyesClosed = addSprite(this, face_.eyesClosed, kScreenCentre, 1);
    if (face_.lips.picture) {
        // The quirk's place wins over the face's: the fourth customer's wash scene uses {310, 553}
        // instead of {320, 553}. Without a lips picture, afterShaveLips stays null.
        const engine::Vec2 at = lipsAt_.value_or(face_.lips.position);
        afterShaveLips = addSprite(this, face_.lips.picture, at, 0);
        afterShaveLips->setVisible(face_.lips.visible);
    }
}

}  // namespace game
