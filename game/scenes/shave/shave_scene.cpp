#include "game/scenes/shave/shave_scene.h"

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
constexpr Vec2 kTrimmerStart{760, -2};
constexpr Vec2 kShavingCreamStart{960, 148};
constexpr Vec2 kRazorStart{1160, 148};
constexpr double kOpeningMoveSeconds = 2.0;

// How cream and razor sit against the finger, so the finger does not hide
// the spot they work on. The trimmer's offset is the customer's.
constexpr float kCreamLift = 25;
constexpr float kRazorLift = 10;

// Where finished tools leave the screen, one above the other.
constexpr Vec2 kTrimmerExit{960, 148};
constexpr Vec2 kShavingCreamExit{960, 348};
constexpr Vec2 kRazorExit{960, 548};
constexpr double kExitSeconds = 1.0;

// Levels move by one step a move; a region counts as finished a little
// before its level reaches the end, and is then snapped there.
constexpr int kStep = 5;
constexpr int kBeardGoneBelow = 21;
constexpr int kFullAbove = 219;
constexpr int kClearAtMost = 20;

}  // namespace

ShaveScene::ShaveScene(const Customer& customer)
    : ActivityScene(customer.scenes[Activity::shave], customer.face, customer.shave.quirks),
      variant_(customer.shave) {}

bool ShaveScene::build() {
    if (!buildFrameAndFace()) return false;
    buildBeard();
    buildTools();
    buildRegionLayers();
    addStarsAndBlink(kStarBurstAt);
    startOpeningMoves();
    return true;
}

void ShaveScene::buildBeard() {
    for (int i = 0; i < regions(); ++i) {
        beardLayers[i] = addSprite(this, numbered(variant_.beardPrefix, i + 1), kScreenCentre, 0);
        showLevel(beardLayers[i], beardLevels[i]);
    }
}

// Added after the beard, so at equal z the stubble lies over the beard and
// the cream over both.
void ShaveScene::buildRegionLayers() {
    for (int i = 0; i < variant_.stubbleCount; ++i) {
        afterTrimLayers[i] = addSprite(this, numbered(variant_.stubblePrefix, i + 1), kScreenCentre,
                                       variant_.stubbleZ);
        afterTrimLayers[i]->setOpacity(0);
    }
    for (int i = 0; i < creamAreas(); ++i) {
        creamLayers[i] =
            addSprite(this, numbered(variant_.creamPrefix, i + 1), kScreenCentre, variant_.creamZ);
        creamLayers[i]->setOpacity(0);
    }
}

void ShaveScene::buildTools() {
    trimmer.sprite = addSprite(this, "c_trimmer.png", kTrimmerStart, variant_.trimmerZ);
    shavingCream.sprite =
        addSprite(this, "c_shaving_cream.png", kShavingCreamStart, variant_.shavingCreamZ);
    razor.sprite = addSprite(this, "c_safety.png", kRazorStart, variant_.razorZ);
}

void ShaveScene::startOpeningMoves() {
    using namespace engine;
    trimmer.sprite->run(
        sequence(moveTo(kOpeningMoveSeconds, trimmer.home), call([this] { computeHitRects(); })));
    pulse(trimmer.sprite, kAvailablePulseHalf);
    // Grey until their stage opens.
    greyOut(shavingCream.sprite);
    shavingCream.sprite->run(moveTo(kOpeningMoveSeconds, shavingCream.home));
    greyOut(razor.sprite);
    razor.sprite->run(moveTo(kOpeningMoveSeconds, razor.home));
}

void ShaveScene::computeHitRects() {
    for (Tool* tool : {&trimmer, &shavingCream, &razor}) tool->takeRect();
    for (int i = 0; i < regions(); ++i) {
        beardRects[i] =
            drawnHitRect(beardLayers[i], numbered(variant_.beardPrefix, i + 1), "shave");
    }
    for (int i = 0; i < variant_.creamRectCount; ++i) {
        creamRects[i] =
            drawnHitRect(creamLayers[i], numbered(variant_.creamPrefix, i + 1), "shave");
    }
}

const Rect& ShaveScene::rectOf(RectRef ref) const {
    return ref.kind == RectKind::beard ? beardRects[ref.index] : creamRects[ref.index];
}

// Touches -----------------------------------------------------------------

bool ShaveScene::onTouchBegan(const engine::Touch& touch) {
    const Vec2 p = touch.location;
    if (trimmer.canPick(p, isBusy, true)) {
        pickTrimmer();
    } else if (shavingCream.canPick(p, isBusy, trimmer.isDone)) {
        pickStrokeTool(shavingCream);
    } else if (razor.canPick(p, isBusy, shavingCream.isDone)) {
        pickStrokeTool(razor);
    }
    // Claimed in every case, so the moves and the end of a touch that picked
    // nothing up still reach the scene (a second finger drags the tool).
    return true;
}

void ShaveScene::onTouchMoved(const engine::Touch& touch) {
    const Vec2 p = touch.location;
    if (trimmer.isActive) {
        moveTrimmer(p);
    } else if (shavingCream.isActive) {
        moveCream(p);
    } else if (razor.isActive) {
        moveRazor(p);
    }
}

void ShaveScene::onTouchEnded(const engine::Touch&) {
    Tool* held = heldTool({&trimmer, &shavingCream, &razor});
    if (held == nullptr) return;
    stopEffects();
    isBusy = false;
    held->letGo();
}

// Pick-up rules -------------------------------------------------------------

void ShaveScene::pickTrimmer() {
    playEffect("m_select.mp3");
    playEffect("m_shaving.mp3", true);
    isBusy = true;
    trimmer.pick();
}

void ShaveScene::pickStrokeTool(Tool& tool) {
    playEffect("m_select.mp3");
    isStrokeSoundOn = false;
    isBusy = true;
    tool.pick();
}

// Moves ----------------------------------------------------------------------

void ShaveScene::moveTrimmer(Vec2 p) {
    trimmer.sprite->setPosition(p.x, p.y - variant_.trimmerOffset);
    forEachEntryAt(
        p, regions(), trimmer.isActive,
        [this](int i) -> const Rect& { return beardRects[variant_.trimEntries[i].region]; },
        [this](int i) { trim(variant_.trimEntries[i]); }, variant_.trimRule);
}

void ShaveScene::moveCream(Vec2 p) {
    shavingCream.sprite->setPosition(p.x, p.y + kCreamLift);
    forEachEntryAt(
        p, creamAreas(), shavingCream.isActive,
        [this](int i) -> const Rect& { return rectOf(variant_.creamEntries[i].rect); },
        [this](int i) { applyCream(variant_.creamEntries[i]); }, variant_.creamRule);
}

void ShaveScene::moveRazor(Vec2 p) {
    razor.sprite->setPosition(p.x, p.y + kRazorLift);
    forEachEntryAt(
        p, creamAreas(), razor.isActive,
        [this](int i) -> const Rect& { return rectOf(variant_.creamEntries[i].rect); },
        [this](int i) { shave(variant_.creamEntries[i]); }, variant_.shaveRule);
}

// Passing the trimmer over a finished region steps it past its end and snaps
// it back in the same move, so it shows no change; the stage check after the
// snap is what completes a stage, and the stage's end lets go of the tool, so
// the rest of that move works nothing more.
void ShaveScene::trim(const TrimEntry& entry) {
    const int r = entry.region;
    engine::Sprite* stubble = afterTrimLayers[entry.stubblePicture];
    beardLevels[r] -= kStep;
    afterTrimLevels[r] += kStep;
    showLevel(beardLayers[r], beardLevels[r]);
    showLevel(stubble, afterTrimLevels[r]);
    if (beardLevels[r] >= kBeardGoneBelow || afterTrimLevels[r] <= kFullAbove) return;
    beardLevels[r] = 0;
    afterTrimLevels[r] = kFullLevel;
    showLevel(beardLayers[r], 0);
    showLevel(stubble, kFullLevel);
    if (everyLevel(afterTrimLevels, regions(), isFull)) {
        trimmingDone();
    }
}

// Cream and razor pass over an area already finished: its level, its
// picture and the stroke's sound are left alone, so the sound started on an
// area still to do plays on while the stroke crosses a done one.
void ShaveScene::applyCream(const CreamEntry& entry) {
    const int c = entry.level;
    if (isFull(creamLevels[c])) return;
    startStrokeSound(isStrokeSoundOn, "m_comb.mp3");
    creamLevels[c] += kStep;
    showLevel(creamLayers[c], creamLevels[c]);
    if (creamLevels[c] <= kFullAbove) return;
    // A covered area ends the stroke's sound, so the next area starts it again.
    isStrokeSoundOn = false;
    stopEffects();
    creamLevels[c] = kFullLevel;
    showLevel(creamLayers[c], kFullLevel);
    if (everyLevel(creamLevels, creamAreas(), isFull)) {
        creamDone();
    }
}

void ShaveScene::shave(const CreamEntry& entry) {
    const int c = entry.level;
    if (isEmpty(creamLevels[c])) return;
    startStrokeSound(isStrokeSoundOn, "m_razer.mp3");
    // The stubble goes with the razor's first stroke over the area.
    for (int picture : entry.hidesStubble) {
        if (picture != kNoPicture) afterTrimLayers[picture]->setVisible(false);
    }
    creamLevels[c] -= kStep;
    showLevel(creamLayers[c], creamLevels[c]);
    if (creamLevels[c] > kClearAtMost) return;
    isStrokeSoundOn = false;
    stopEffects();
    creamLevels[c] = 0;
    showLevel(creamLayers[c], 0);
    if (everyLevel(creamLevels, creamAreas(), isEmpty)) {
        shavingDone();
    }
}

// Stage ends ------------------------------------------------------------------
// The next tool's pulse and white tint tell the child it may be picked up;
// the finished one slides off to the right and its done flag keeps it there.

void ShaveScene::trimmingDone() {
    finishStage(trimmer, shavingCream, kTrimmerExit, kExitSeconds, isBusy);
}

void ShaveScene::creamDone() {
    finishStage(shavingCream, razor, kShavingCreamExit, kExitSeconds, isBusy);
}

void ShaveScene::shavingDone() {
    finishLastStage(razor, {&trimmer, &shavingCream, &razor}, kRazorExit, kExitSeconds, isBusy);
}

// Inspection ---------------------------------------------------------------------
// Each region's stubble level shows on the stubble picture its trimming
// entry names, which regions may share.

ActivityState ShaveScene::inspect() const {
    ActivityState state;
    state.toolsInHand = toolsInHand({{trimmer.isActive, "trimmer"},
                                     {shavingCream.isActive, "shaving cream"},
                                     {razor.isActive, "razor"}});
    state.busy = isBusy;
    for (int i = 0; i < regions(); ++i) {
        const TrimEntry& entry = variant_.trimEntries[i];
        const std::string region = std::to_string(entry.region + 1);
        state.levels.push_back(
            shownLevel("beard " + region, beardLevels[entry.region], beardLayers[entry.region]));
        state.levels.push_back(shownLevel("stubble " + region, afterTrimLevels[entry.region],
                                          afterTrimLayers[entry.stubblePicture]));
    }
    for (int c = 0; c < creamAreas(); ++c)
        state.levels.push_back(
            shownLevel("cream " + std::to_string(c + 1), creamLevels[c], creamLayers[c]));
    return state;
}

}  // namespace game
