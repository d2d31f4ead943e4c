#include "game/scenes/dry/dry_scene.h"

#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/engine.h"
#include "game/kit/animations.h"
#include "game/kit/effects.h"
#include "game/kit/store_keys.h"
#include "game/kit/tools.h"

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kCentre{320, 548};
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
constexpr int kFull = 255;

constexpr double kAvailablePulseHalf = 0.3;
constexpr double kTintSeconds = 0.5;

// A rectangle is still at the origin with no size until the tools have
// arrived home; until then it must not catch a touch on the origin itself.
bool inRect(const engine::Rect& r, Vec2 p) { return r.width > 0 && r.height > 0 && r.contains(p); }

engine::Rect insetRect(const engine::Node* sprite, const DryVariant::Insets& in) {
    return Animations::rectSize(sprite, in.dx, in.dy, in.dw, in.dh);
}

// The box `node` has when it rests at `at`, with the scale it has now. Both
// tools reach home in the same frame, but not necessarily before the dryer's
// arrival asks for the rectangles, so each is taken where its tool rests.
engine::Rect boxAt(const engine::Node* node, Vec2 at) {
    engine::Rect box = node->boundingBox();
    box.x += at.x - node->position().x;
    box.y += at.y - node->position().y;
    return box;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, Vec2 at, int z) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setPosition(at);
    return parent->addChild(std::move(sprite), z);
}

void playEffect(const char* file, bool loop = false) { engine::audio().playEffect(file, loop); }
void stopEffects() { engine::audio().stopAllEffects(); }

}  // namespace

DryScene::DryScene(const DryVariant& variant) : PlayScene(variant.sceneName), variant_(variant) {}

bool DryScene::build() {
    if (!buildPrologue()) return false;
    buildExitDialog();
    buildNextButton();
    customerNumber = readCustomerNumber();
    buildPictures();
    buildTools();
    buildHair();
    starBurst = addStarBurst(this, kStarBurstAt);
    startBlink(eyesOpen, eyesClosed);
    startOpeningMoves();
    return true;
}

void DryScene::buildPictures() {
    const std::string customerPicture = variant_.customerFixed
                                            ? std::string(variant_.customerFixed)
                                            : numbered(variant_.customerPrefix, customerNumber);
    addSprite(this, "bg.jpg", kCentre, 0);
    customer = addSprite(this, customerPicture, kCentre, 0);
    board = addSprite(this, "c_board.png", kCentre, 0);
    light = addSprite(this, "c_light.png", kCentre, 0);
    eyesOpen = addSprite(this, variant_.eyesOpen, kCentre, 0);
    eyesClosed = addSprite(this, variant_.eyesClosed, kCentre, 1);
    if (variant_.lips) {
        afterShaveLips = addSprite(this, variant_.lips, variant_.lipsPosition, 0);
        afterShaveLips->setVisible(variant_.lipsVisible);
    }
    beardPicture = addSprite(this, variant_.beard, kCentre, 0);
}

void DryScene::buildTools() {
    dryer = addSprite(this, "c_dryer.png", kDryerStart, 3);
    comb = addSprite(this, "c_comb.png", kCombStart, 2);
    airStream = addSprite(dryer, kAirFrames[0], kAirAt, 0);
    airStream->setVisible(false);
}

void DryScene::buildHair() {
    for (int k = 0; k < layers(); ++k) {
        hairLayers[k] = addSprite(this, numbered(variant_.hairPrefix, k + 1), kCentre, 0);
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
    dryerRect = boxAt(dryer, dryerHome);
    combRect = boxAt(comb, combHome);
    for (int k = 0; k < layers(); ++k)
        hairRects[k] = insetRect(hairLayers[k], variant_.hairInsets[k]);
    headRect = insetRect(beardPicture, variant_.headInsets);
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
        return call([air, i] { Animations::changetexture(air, kAirFrames[i]); });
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
    // One point may lie in several regions and blows each, in order. Once the
    // last layer is full the dryer has left the hand, and the rest of the
    // move must not finish the stage a second time.
    for (int k = 0; k < layers() && isDryerActive; ++k) {
        if (inRect(hairRects[k], p)) blowLayer(k);
    }
}

void DryScene::blowLayer(int k) {
    hairLevels[k] += kBlowStep;
    hairLayers[k]->setOpacity(levelOpacity(hairLevels[k]));
    if (hairLevels[k] <= variant_.fullAbove) return;
    hairLevels[k] = kFull;
    hairLayers[k]->setOpacity(kFull);
    if (everyLevel([](int level) { return level == kFull; })) dryerDone();
}

void DryScene::moveComb(Vec2 p) {
    comb->setPosition(p + kCombOffset);
    if (!inRect(headRect, p)) return;
    if (!isStrokeSoundOn) {
        isStrokeSoundOn = true;
        playEffect("m_comb1.mp3");
    }
    for (int k = 0; k < layers(); ++k) {
        hairLevels[k] -= kCombStep;
        hairLayers[k]->setOpacity(levelOpacity(hairLevels[k]));
    }
    if (!everyLevel([](int level) { return level <= kCombedAtMost; })) return;
    for (int k = 0; k < layers(); ++k) {
        hairLevels[k] = 0;
        hairLayers[k]->setOpacity(0);
    }
    combDone();
}

bool DryScene::everyLevel(bool (*test)(int level)) const {
    for (int k = 0; k < layers(); ++k) {
        if (!test(hairLevels[k])) return false;
    }
    return true;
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
    starFlash();
    pulse(comb, kAvailablePulseHalf);
    comb->run(engine::tintTo(kTintSeconds, kWhite));
    // The air keeps flickering as the dryer leaves.
    dryer->run(engine::moveTo(kExitSeconds, kDryerExit));
    playEffect("adjust.mp3");
}

void DryScene::combDone() {
    stopEffects();
    isCombDone = true;
    isBusy = false;
    isCombActive = false;
    if (isDryerDone) {
        nextButton->setVisible(true);
        playEffect("adjust.mp3");
        starFlash();
    }
    comb->run(engine::moveTo(kExitSeconds, kCombExit));
}

// The four customers ------------------------------------------------------------

std::unique_ptr<engine::Scene> Play2::createScene() { return makeScene<Play2>("Play2"); }
std::unique_ptr<engine::Scene> Play6::createScene() { return makeScene<Play6>("Play6"); }
std::unique_ptr<engine::Scene> Play10::createScene() { return makeScene<Play10>("Play10"); }
std::unique_ptr<engine::Scene> Play14::createScene() { return makeScene<Play14>("Play14"); }

}  // namespace game
