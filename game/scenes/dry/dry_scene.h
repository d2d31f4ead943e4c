#pragma once
// The dry-and-comb scenes: the blow-dryer puffs each tousled-hair layer up
// in its own region of the head, then the comb smooths all of them away
// together. The stages are written once in DryScene; each customer's scene
// is a thin class over a constant table of what differs for him.

#include <array>
#include <memory>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/activity_scene.h"
#include "game/kit/layout.h"
#include "game/kit/tools.h"

namespace game {

struct Customer;

inline constexpr int kMaxHairLayers = 4;

// Everything one customer's dry-and-comb scene does differently. The hair
// arrays hold `hairCount` used entries.
struct DryVariant {
    SceneQuirks quirks;

    // Pictures and layout.
    // + layer number + ".png". Each hair picture's hit rectangle, and the
    // head's, are their rows in art/pictures/hit_areas.txt.
    const char* hairPrefix;
    int hairCount;           // 3 or 4 layers, rectangles and levels

    // A hair layer is blown full once its level rises above this.
    int fullAbove;
    // Letting go of the dryer stops the air picture's alternation, and
    // letting go of the comb stops its tint. Where it does not, every new
    // pick-up of the dryer starts one more alternation beside the old ones.
    bool letGoStopsActions;
    // Letting go of the comb hides the air stream as well.
    bool combLetGoHidesAir;
};


class DryScene : public ActivityScene {
public:
    explicit DryScene(const Customer& customer);

    // The building step; false when the layer's own set-up fails.
    bool build();
    ActivityState inspect() const override;

protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

private:
    void buildTools();
    void buildHair();
    void startOpeningMoves();
    void computeHitRects();
    int layers() const { return variant_.hairCount; }

    // Picking up: each tool's rule is Tool::canPick, tried dryer, comb.
    void pickDryer();
    void pickComb();
    void moveDryer(engine::Vec2 p);
    void blowLayer(int k);
    void moveComb(engine::Vec2 p);
    void letGoDryer();
    void letGoComb();

    void dryerDone();
    void combDone();

    const DryVariant& variant_;
    const char* head_;

protected:
    // The scene's state, in the words the game uses for it.
    engine::Sprite* beardPicture = nullptr;
    engine::Rect headRect;
    Tool dryer{.sprite = nullptr, .home = {70, -2}, .rect = {}, .isActive = false, .isDone = false};
    Tool comb{
        .sprite = nullptr, .home = {420, 128}, .rect = {}, .isActive = false, .isDone = false};
    engine::Sprite* airStream = nullptr;
    std::array<engine::Sprite*, kMaxHairLayers> hairLayers{};
    std::array<engine::Rect, kMaxHairLayers> hairRects{};
    std::array<int, kMaxHairLayers> hairLevels{};
    bool isStrokeSoundOn = false;
    bool isBusy = false;
};

}  // namespace game
