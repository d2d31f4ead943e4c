#include "game/scenes/dry/dry_scene.h"

#include <string>

#include "engine/actions.h"
#include "game/customers/customer.h"
#include "game/kit/hit_areas.h"
#include "game/kit/effects.h"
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
    dryer = addSprite(this, "c_dryer.png", kDryerStart, 3);
    comb = addSprite(this, "c_comb.png", kCombStart, 2);
    airStream = addSprite(dryer, kAirFrames[0], kAirAt, 0);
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
    dryer->run(
        sequence(moveTo(kOpeningMoveSeconds, dryerHome), call([this] { computeHitRects(); })));
    pulse(dryer, kAvailablePulseHalf);
    greyOut(comb);
    comb->run(moveTo(kOpeningMoveSeconds, combHome));
}

void DryScene::computeHitRects() {
    dryerRect = boxAtHome(dryer, dryerHome);
    combRect = boxAtHome(comb, combHome);
    for (int k = 0; k < layers(); ++k) {
        hairRects[k] = drawnHitRect(hairLayers[k], numbered(variant_.hairPrefix, k + 1), "dry", sceneName());
    }
    headRect = drawnHitRect(beardPicture, head_, "dry", sceneName());
}

// Touches -----------------------------------------------------------------

bool DryScene::onTouchBegan(const engine::Touch& touch) {
    const Vec2 p = touch.location;
    if (canPickDryer(p)) {
        pickDryer();
    } else if (canPickComb(p)) {
        pickComb();
    }
    return true;
}

void DryScene::onTouchMoved(const engine::Touch& touch) {
    if (isDryerActive) {
        moveDryer(touch.location);
    } else if (isCombActive) {
        moveComb(touch.location);
    }
}

void DryScene::onTouchEnded(const engine::Touch&) {
    if (isDryerActive) {
        letGoDryer();
    } else if (isCombActive) {
        letGoComb();
    }
}

bool DryScene::canPickDryer(Vec2 p) const {
    return inRect(dryerRect, p) && !isDryerActive && !isDryerDone && !isBusy;
}

bool DryScene::canPickComb(Vec2 p) const {
    return inRect(combRect, p) && !isCombActive && !isCombDone && !isBusy && isDryerDone;
}

void DryScene::pickDryer() {
    using namespace engine;
    playEffect("m_select.mp3");
    airStream->setVisible(true);
    playEffect("m_air_blower.mp3", true);
    isBusy = true;
    isDryerActive = true;
    Sprite* air = airStream;
    auto showFrame = [air](int i) {
        return call([air, i] { swapPicture(air, kAirFrames[i]); });
    };
    airStream->run(repeatForever(
        sequence(showFrame(0), delay(kAirFrameSeconds), showFrame(1), delay(kAirFrameSeconds))));
    pickUp(dryer);
}

void DryScene::pickComb() {
    playEffect("m_select.mp3");
    isStrokeSoundOn = false;
    isBusy = true;
    isCombActive = true;
    pickUp(comb);
}

// Moves ----------------------------------------------------------------------

void DryScene::moveDryer(Vec2 p) {
    dryer->setPosition(p + kDryerOffset);
    forEachEntryAt(
        p, layers(), isDryerActive, [this](int k) -> const Rect& { return hairRects[k]; },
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
    comb->setPosition(p + kCombOffset);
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
    isDryerActive = false;
    putHome(dryer, dryerHome);
    airStream->setVisible(false);
}

void DryScene::letGoComb() {
    stopEffects();
    if (variant_.letGoStopsActions) comb->stopAllActions();
    isBusy = false;
    isCombActive = false;
    putHome(comb, combHome);
    if (variant_.combLetGoHidesAir) airStream->setVisible(false);
}

// Stage ends ------------------------------------------------------------------

void DryScene::dryerDone() {
    stopEffects();
    isDryerActive = false;
    isDryerDone = true;
    isBusy = false;
    makeAvailable(comb);
    // The air keeps flickering as the dryer leaves.
    dryer->run(engine::moveTo(kExitSeconds, kDryerExit));
    celebrate("adjust.mp3");
}

void DryScene::combDone() {
    stopEffects();
    isCombDone = true;
    isBusy = false;
    isCombActive = false;
    if (isDryerDone) {
        nextButton->setVisible(true);
        celebrate("adjust.mp3");
    }
    comb->run(engine::moveTo(kExitSeconds, kCombExit));
}

// Inspection ---------------------------------------------------------------------

ActivityState DryScene::inspect() const {
    ActivityState state;
    state.toolsInHand = toolsInHand({{isDryerActive, "dryer"}, {isCombActive, "comb"}});
    state.busy = isBusy;
    for (int k = 0; k < layers(); ++k)
        state.levels.push_back(
            shownLevel("hair " + std::to_string(k + 1), hairLevels[k], hairLayers[k]));
    return state;
}

}  // namespace game
