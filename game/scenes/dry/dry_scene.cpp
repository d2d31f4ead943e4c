#include "game/scenes/dry/dry_scene.h"

#include <string>

#include "engine/actions.h"
#include "game/customers/customer.h"
#include "game/kit/effects.h"
#include "game/kit/hit_areas.h"
#include "game/kit/layout.h"
#include "game/kit/store_keys.h"
#include "game/kit/tools.h"

namespace game {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr Vec2 kStarBurstAt{320, 528};

// Where the tools wait before they slide in, and how long they take.
constexpr Vec2 kDryerStart{710, -2};
constexpr Vec2 kCombStart{1060, 128};
constexpr double kOpeningMoveSeconds = 2.0;

// The air leaves the dryer's nozzle at this pixel of the dryer picture, and
// flickers between two pictures while the dryer blows.
constexpr Vec2 kAirAt{170, 368};
constexpr const char* kAirFrames[2] = {"c_dryHair_1.png", "c_dryHair_2.png"};
constexpr double kAirFrameSeconds = 0.2;

// How a held tool sits against the finger: the dryer below and to the left,
// so its air blows where the finger is; the comb just above the finger.
constexpr Vec2 kDryerOffset{-70, -160};
constexpr Vec2 kCombOffset{0, 20};

// Where finished tools leave the screen.
constexpr Vec2 kDryerExit{960, 148};
constexpr Vec2 kCombExit{960, 548};
constexpr double kExitSeconds = 1.0;

// Levels: each dryer move over a region puffs its layer up, each comb move
// over the head smooths every layer down; the hair is combed once every
// level is at most kCombedAtMost.
constexpr int kBlowStep = 5;
constexpr int kCombStep = 2;
constexpr int kCombedAtMost = 20;

}  // namespace

DryScene::DryScene(const Customer& customer)
    : ActivityScene(customer.scenes[Activity::dry], customer.face, customer.dry.quirks),
      variant_(customer.dry),
      head_(customer.head) {}

bool DryScene::build() {
    if (!buildFrameAndFace()) return false;
    beardPicture = addSprite(this, head_, kScreenCentre, 0);
    buildTools();
    buildHair();
    addStarsAndBlink(kStarBurstAt);
    startOpeningMoves();
    return true;
}

void DryScene::buildTools() {
    dryer.sprite = addSprite(this, "c_dryer.png", kDryerStart, 3);
    comb.sprite = addSprite(this, "c_comb.png", kCombStart, 2);
    airStream = addSprite(dryer.sprite, kAirFrames[0], kAirAt, 0);
    airStream->setVisible(false);
}

void DryScene::buildHair() {
    for (int k = 0; k < layers(); ++k) {
        hairLayers[k] = addSprite(this, numbered(variant_.hairPrefix, k + 1), kScreenCentre, 0);
        hairLayers[k]->setOpacity(0);
    }
}

void DryScene::startOpeningMoves() {
    using namespace engine;
    dryer.sprite->run(
        sequence(moveTo(kOpeningMoveSeconds, dryer.home), call([this] { computeHitRects(); })));
    pulse(dryer.sprite, kAvailablePulseHalf);
    greyOut(comb.sprite);
    comb.sprite->run(moveTo(kOpeningMoveSeconds, comb.home));
}

void DryScene::computeHitRects() {
    for (Tool* tool : {&dryer, &comb}) tool->takeRect();
    for (int k = 0; k < layers(); ++k) {
        hairRects[k] = drawnHitRect(hairLayers[k], numbered(variant_.hairPrefix, k + 1), "dry");
    }
    headRect = drawnHitRect(beardPicture, head_, "dry");
}

// Touches -----------------------------------------------------------------

bool DryScene::onTouchBegan(const engine::Touch& touch) {
    const Vec2 p = touch.location;
    if (dryer.canPick(p, isBusy, true)) {
        pickDryer();
    } else if (comb.canPick(p, isBusy, dryer.isDone)) {
        pickComb();
    }
    return true;
}

void DryScene::onTouchMoved(const engine::Touch& touch) {
    if (dryer.isActive) {
        moveDryer(touch.location);
    } else if (comb.isActive) {
        moveComb(touch.location);
    }
}

void DryScene::onTouchEnded(const engine::Touch&) {
    if (dryer.isActive) {
        letGoDryer();
    } else if (comb.isActive) {
        letGoComb();
    }
}

void DryScene::pickDryer() {
    using namespace engine;
    playEffect("m_select.mp3");
    airStream->setVisible(true);
    playEffect("m_air_blower.mp3", true);
    isBusy = true;
    Sprite* air = airStream;
    auto showFrame = [air](int i) {
        return call([air, i] { swapPicture(air, kAirFrames[i]); });
    };
    airStream->run(repeatForever(
        sequence(showFrame(0), delay(kAirFrameSeconds), showFrame(1), delay(kAirFrameSeconds))));
    dryer.pick();
}

void DryScene::pickComb() {
    playEffect("m_select.mp3");
    isStrokeSoundOn = false;
    isBusy = true;
    comb.pick();
}

// Moves ----------------------------------------------------------------------

void DryScene::moveDryer(Vec2 p) {
    dryer.sprite->setPosition(p + kDryerOffset);
    forEachEntryAt(
        p, layers(), dryer.isActive, [this](int k) -> const Rect& { return hairRects[k]; },
        [this](int k) { blowLayer(k); });
}

void DryScene::blowLayer(int k) {
    hairLevels[k] += kBlowStep;
    showLevel(hairLayers[k], hairLevels[k]);
    if (hairLevels[k] <= variant_.fullAbove) return;
    hairLevels[k] = kFullLevel;
    showLevel(hairLayers[k], kFullLevel);
    if (everyLevel(hairLevels, layers(), isFull)) dryerDone();
}

void DryScene::moveComb(Vec2 p) {
    comb.sprite->setPosition(p + kCombOffset);
    if (!inRect(headRect, p)) return;
    startStrokeSound(isStrokeSoundOn, "m_comb1.mp3");
    stepLevels(hairLevels, hairLayers, layers(), -kCombStep);
    if (!everyLevel(hairLevels, layers(), [](int level) { return level <= kCombedAtMost; })) {
        return;
    }
    setLevels(hairLevels, hairLayers, layers(), 0);
    combDone();
}

// Letting go -------------------------------------------------------------------

void DryScene::letGoDryer() {
    stopEffects();
    if (variant_.letGoStopsActions) airStream->stopAllActions();
    isBusy = false;
    dryer.letGo();
    airStream->setVisible(false);
}

void DryScene::letGoComb() {
    stopEffects();
    if (variant_.letGoStopsActions) comb.sprite->stopAllActions();
    isBusy = false;
    comb.letGo();
    if (variant_.combLetGoHidesAir) airStream->setVisible(false);
}

// Stage ends ------------------------------------------------------------------

// The air keeps flickering as the dryer leaves.
void DryScene::dryerDone() { finishStage(dryer, comb, kDryerExit, kExitSeconds, isBusy); }

void DryScene::combDone() {
    finishLastStage(comb, {&dryer, &comb}, kCombExit, kExitSeconds, isBusy);
}

// Inspection ---------------------------------------------------------------------

ActivityState DryScene::inspect() const {
    ActivityState state;
    state.toolsInHand = toolsInHand({{dryer.isActive, "dryer"}, {comb.isActive, "comb"}});
    state.busy = isBusy;
    for (int k = 0; k < layers(); ++k)
        state.levels.push_back(
            shownLevel("hair " + std::to_string(k + 1), hairLevels[k], hairLayers[k]));
    return state;
}

}  // namespace game
