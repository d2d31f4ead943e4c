#include "game/scenes/wash/wash_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "game/customers/customer.h"
#include "game/kit/effects.h"
#include "game/kit/hit_areas.h"
#include "game/kit/host_messages.h"
#include "game/kit/layout.h"
#include "game/kit/store_keys.h"
#include "game/kit/tools.h"

namespace game {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr Vec2 kStarBurstAt{320, 528};

// Where the tools wait before they slide in, and how long they take.
constexpr Vec2 kShampooStart{760, 148};
constexpr Vec2 kShowerStart{1160, -2};
constexpr Vec2 kTowelStart{960, 128};
constexpr double kOpeningMoveSeconds = 2.0;

// The spray leaves the shower head at this pixel of the shower picture.
constexpr Vec2 kSprayAt{20, 708};

// How a held tool sits against the finger, so the finger does not hide it.
constexpr float kShampooLift = 30;
constexpr float kShowerDrop = -200;
constexpr float kTowelLift = 25;

// The squeeze: the bottle tilts over each stop while its drop falls.
constexpr float kTiltDegrees = -30;
constexpr double kTiltSeconds = 0.3;
constexpr float kDropFall = 20;
constexpr double kDropFallSeconds = 1.0;
constexpr Vec2 kBottleExit{960, 548};

// The hint arrow swings towards the head between these points.
constexpr Vec2 kArrowFrom{300, 448};
constexpr Vec2 kArrowTo{380, 458};

// Where finished tools leave the screen.
constexpr Vec2 kShowerExit{960, 248};
constexpr Vec2 kTowelExit{960, 548};
constexpr double kShowerExitSeconds = 2.0;
constexpr double kTowelExitSeconds = 1.0;

// Levels: the foam is in once every level is above this, rinsed once every
// level is at most the other; the towel takes a fixed bite of one part.
constexpr int kFoamInAbove = 219;
constexpr int kRinsedAtMost = 20;
constexpr int kTowelStep = 10;

constexpr double kWaterFadeSeconds = 0.5;

}  // namespace

WashScene::WashScene(const Customer& customer)
    : ActivityScene(customer.scenes[Activity::wash], customer.face, customer.wash.quirks),
      variant_(customer.wash),
      head_(customer.head),
      shower{.sprite = nullptr,
             .home = customer.wash.showerHome,
             .rect = {},
             .isActive = false,
             .isDone = false},
      dropStarts(customer.wash.dropStarts) {}

bool WashScene::build() {
    if (!buildFrameAndFace()) return false;
    beardPicture = addSprite(this, head_, kScreenCentre, 0);
    buildTools();
    buildParts();
    arrow = addSprite(this, "c_arrow.png", kArrowFrom, 5);
    arrow->setVisible(false);
    addStarsAndBlink(kStarBurstAt);
    startOpeningMoves();
    return true;
}

void WashScene::buildTools() {
    shampoo.sprite = addSprite(this, "c_shampoo.png", kShampooStart, 6);
    shower.sprite = addSprite(this, "c_shower.png", kShowerStart, 5);
    auto spray = engine::ParticleSystem::fromFile("particle_texture.plist");
    spray->setPosition(kSprayAt);
    showerSpray = shower.sprite->addChild(std::move(spray), -1);
    showerSpray->setVisible(false);
    towel.sprite = addSprite(this, "c_towel.png", kTowelStart, 1);
}

void WashScene::buildParts() {
    for (int k = 0; k < parts(); ++k) {
        shampooDrops[k] = addSprite(this, "c_shampoo_drop.png", dropStarts[k], 4);
        shampooDrops[k]->setVisible(false);
    }
    for (int k = 0; k < parts(); ++k) {
        foamParts[k] =
            addSprite(this, numbered(variant_.foamPrefix, k + 1), variant_.foamPosition, k + 1);
        foamParts[k]->setOpacity(0);
    }
    for (int k = 0; k < parts(); ++k) {
        waterDrops[k] = addSprite(this, variant_.water[k].picture, variant_.water[k].position, 0);
        if (variant_.waterReveal == WaterReveal::fadeIn) {
            waterDrops[k]->setOpacity(0);
        } else {
            waterDrops[k]->setVisible(false);
        }
    }
}

void WashScene::startOpeningMoves() {
    using namespace engine;
    auto arriveAt = [this](Vec2 home) {
        return sequence(moveTo(kOpeningMoveSeconds, home), call([this] { computeHitRects(); }));
    };
    shampoo.sprite->run(arriveAt(shampoo.home));
    pulse(shampoo.sprite, kAvailablePulseHalf);
    shower.sprite->run(arriveAt(shower.home));
    greyOut(shower.sprite);
    greyOut(towel.sprite);
    towel.sprite->run(arriveAt(towel.home));
}

// Each tool's arrival takes every rectangle again; the last one to arrive
// leaves them all taken at home.
void WashScene::computeHitRects() {
    for (Tool* tool : {&shampoo, &towel, &shower}) tool->takeRect();
    for (int k = 0; k < parts(); ++k) {
        foamRects[k] = drawnHitRect(foamParts[k], numbered(variant_.foamPrefix, k + 1), "wash");
    }
    headRect = drawnHitRect(beardPicture, head_, "wash");
}

// Touches -----------------------------------------------------------------

bool WashScene::onTouchBegan(const engine::Touch& touch) {
    if (!slotMessageSent) {
        privateMessage("showSlotB");
        slotMessageSent = true;
    }
    const Vec2 p = touch.location;
    if (shampoo.canPick(p, isBusy, true)) {
        pickShampoo();
    } else if (canStartRubbing(p)) {
        startRubbing();
    } else if (shower.canPick(p, isBusy, isFoamDone)) {
        pickShower();
    } else if (towel.canPick(p, isBusy, shower.isDone)) {
        pickTowel();
    }
    return true;
}

void WashScene::onTouchMoved(const engine::Touch& touch) {
    const Vec2 p = touch.location;
    if (shampoo.isActive) {
        moveShampoo(p);
    } else if (isRubbing) {
        rub(p);
    } else if (shower.isActive) {
        moveShower(p);
    } else if (towel.isActive) {
        moveTowel(p);
    }
}

void WashScene::onTouchEnded(const engine::Touch&) {
    Tool* held = heldTool({&shampoo, &shower, &towel});
    if (held == nullptr && !isRubbing) return;
    stopEffects();
    isBusy = false;
    if (held == nullptr) {
        isRubbing = false;
        startHintLoop();
        return;
    }
    if (held == &shower) showerSpray->setVisible(false);
    held->letGo();
}

// Pick-up rules -------------------------------------------------------------

// The finger that rubs is no tool, but follows the same rule on the head.
bool WashScene::canStartRubbing(Vec2 p) const {
    return inRect(headRect, p) && !isRubbing && !isFoamDone && !isBusy && shampoo.isDone;
}

void WashScene::pickShampoo() {
    playEffect("m_select.mp3");
    isBusy = true;
    shampoo.pick();
}

void WashScene::startRubbing() {
    playEffect("m_select.mp3");
    isStrokeSoundOn = false;
    arrow->setVisible(false);
    arrow->stopAllActions();
    isBusy = true;
    isRubbing = true;
}

void WashScene::pickShower() {
    playEffect("m_select.mp3");
    playEffect("m_shower.mp3", true);
    showerSpray->setVisible(true);
    isBusy = true;
    shower.pick();
}

void WashScene::pickTowel() {
    playEffect("m_select.mp3");
    isStrokeSoundOn = false;
    isBusy = true;
    towel.pick();
}

// Moves ----------------------------------------------------------------------

void WashScene::moveShampoo(Vec2 p) {
    shampoo.sprite->setPosition(p.x, p.y + kShampooLift);
    if (!inRect(foamRects[0], p)) return;
    // The bottle leaves the finger and squeezes on its own; the scene stays
    // busy until its last drop has fallen.
    shampoo.isActive = false;
    if (variant_.selectBeforeSqueeze) playEffect("m_select.mp3");
    squeeze();
}

void WashScene::rub(Vec2 p) {
    if (!inRect(headRect, p)) return;
    startStrokeSound(isStrokeSoundOn, "m_comb.mp3", true);
    arrow->setVisible(false);
    stepLevels(partLevels, foamParts, parts(), variant_.levelStep);
    if (everyLevel(partLevels, parts(), [](int level) { return level > kFoamInAbove; })) {
        foamDone();
    }
}

void WashScene::moveShower(Vec2 p) {
    shower.sprite->setPosition(p.x, p.y + kShowerDrop);
    if (!inRect(headRect, p)) return;
    arrow->setVisible(false);
    for (int k = 0; k < parts(); ++k) shampooDrops[k]->setVisible(false);
    stepLevels(partLevels, foamParts, parts(), -variant_.levelStep);
    if (everyLevel(partLevels, parts(), [](int level) { return level <= kRinsedAtMost; })) {
        showerDone();
    }
}

void WashScene::moveTowel(Vec2 p) {
    towel.sprite->setPosition(p.x, p.y + kTowelLift);
    forEachEntryAt(
        p, parts(), towel.isActive, [this](int k) -> const Rect& { return foamRects[k]; },
        [this](int k) { wipePart(k); });
}

void WashScene::wipePart(int k) {
    // A dry part is passed over: the towel's sound from the wet part before
    // it plays on, and the part stays as it is.
    if (isEmpty(partLevels[k])) return;
    startStrokeSound(isStrokeSoundOn, "m_towel.mp3");
    partLevels[k] -= kTowelStep;
    // The towel may come while the water still fades in: the fade ends
    // here, or it would bring back what the towel has dried.
    waterDrops[k]->stopAllActions();
    showLevel(waterDrops[k], partLevels[k]);
    if (partLevels[k] > kRinsedAtMost) return;
    // A part drying ends the stroke's sound, so the next wet part starts it
    // again.
    isStrokeSoundOn = false;
    stopEffects();
    partLevels[k] = 0;
    waterDrops[k]->setOpacity(0);
    if (everyLevel(partLevels, parts(), isEmpty)) towelDone();
}

// The squeeze and the hint -------------------------------------------------------

void WashScene::squeeze() {
    using namespace engine;
    std::vector<Action> steps;
    for (int k = 0; k < parts(); ++k) {
        steps.push_back(moveTo(variant_.stopMoveSeconds, variant_.bottleStops[k]));
        steps.push_back(rotateTo(kTiltSeconds, kTiltDegrees));
        steps.push_back(call([this, k] { dropShampoo(k); }));
        steps.push_back(rotateTo(kTiltSeconds, 0));
    }
    steps.push_back(moveTo(variant_.exitMoveSeconds, kBottleExit));
    steps.push_back(call([this] { shampooDone(); }));
    shampoo.sprite->run(sequence(std::move(steps)));
}

void WashScene::dropShampoo(int k) {
    engine::Sprite* drop = shampooDrops[k];
    drop->setVisible(true);
    drop->setPosition(dropStarts[k]);
    drop->run(engine::moveTo(kDropFallSeconds, dropStarts[k] + Vec2{0, -kDropFall}));
    playEffect("m_drop.mp3");
}

void WashScene::startHintLoop() {
    using namespace engine;
    arrow->run(
        repeatForever(sequence(moveTo(1.0, kArrowFrom), engine::show(), moveTo(1.0, kArrowTo))));
}

// Stage ends ------------------------------------------------------------------

void WashScene::shampooDone() {
    celebrate("adjust.mp3");
    shampoo.isDone = true;
    isBusy = false;
    startHintLoop();
}

void WashScene::foamDone() {
    stopEffects();
    isStrokeSoundOn = false;
    arrow->setVisible(false);
    arrow->stopAllActions();
    setLevels(partLevels, foamParts, parts(), kFullLevel);
    isFoamDone = true;
    isBusy = false;
    isRubbing = false;
    makeAvailable(shower.sprite);
    celebrate("adjust.mp3");
}

// The foam goes, and the water it leaves shows as the towel comes in.
void WashScene::showerDone() {
    setLevels(partLevels, foamParts, parts(), 0);
    showerSpray->setVisible(false);
    for (int k = 0; k < parts(); ++k) {
        if (variant_.waterReveal == WaterReveal::fadeIn) {
            waterDrops[k]->run(engine::fadeIn(kWaterFadeSeconds));
        } else {
            waterDrops[k]->setVisible(true);
        }
        partLevels[k] = kFullLevel;
    }
    finishStage(shower, towel, kShowerExit, kShowerExitSeconds, isBusy);
}

void WashScene::towelDone() {
    finishLastStage(towel, {&shampoo, &shower, &towel}, kTowelExit, kTowelExitSeconds, isBusy);
}

// Inspection ---------------------------------------------------------------------
// Until the shower is done a part's level is its foam; from then on, the
// water the towel dries.

ActivityState WashScene::inspect() const {
    ActivityState state;
    state.toolsInHand = toolsInHand({{shampoo.isActive, "shampoo"},
                                     {isRubbing, "rubbing finger"},
                                     {shower.isActive, "shower"},
                                     {towel.isActive, "towel"}});
    state.busy = isBusy;
    const char* layer = shower.isDone ? "water " : "foam ";
    for (int k = 0; k < parts(); ++k) {
        const engine::Sprite* shown = shower.isDone ? waterDrops[k] : foamParts[k];
        state.levels.push_back(shownLevel(layer + std::to_string(k + 1), partLevels[k], shown));
    }
    return state;
}

}  // namespace game
