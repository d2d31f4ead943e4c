#pragma once
// The dry-and-comb scenes: the blow-dryer puffs each tousled-hair layer up
// in its own region of the head, then the comb smooths all of them away
// together. The stages are written once in DryScene; each customer's scene
// is a thin class over a constant table of what differs for him.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/scene_frame.h"

namespace game {

inline constexpr int kMaxHairLayers = 4;

// Everything one customer's dry-and-comb scene does differently. The hair
// arrays hold `hairCount` used entries.
struct DryVariant {
    // Four insets for Animations::rectSize: left edge in, bottom edge up,
    // width and height change.
    struct Insets {
        int dx = 0;
        int dy = 0;
        int dw = 0;
        int dh = 0;
    };

    const char* sceneName;  // its row in the frame table, e.g. "Play6"

    // Pictures and layout.
    const char* customerPrefix;  // + customer number + ".png"
    const char* customerFixed;   // one picture whoever the customer is, or nullptr
    const char* eyesOpen;
    const char* eyesClosed;
    const char* lips;  // nullptr: this customer has no lips layer
    engine::Vec2 lipsPosition;
    bool lipsVisible;
    const char* beard;
    const char* hairPrefix;  // + layer number + ".png"
    int hairCount;           // 3 or 4 layers, rectangles and levels

    // Hit rectangles: one per hair layer, and the head on the beard layer.
    std::array<Insets, kMaxHairLayers> hairInsets;
    Insets headInsets;

    // A hair layer is blown full once its level rises above this.
    int fullAbove;
    // Letting go of the dryer stops the air picture's alternation, and
    // letting go of the comb stops its tint. Where it does not, every new
    // pick-up of the dryer starts one more alternation beside the old ones.
    bool letGoStopsActions;
    // Letting go of the comb hides the air stream as well.
    bool combLetGoHidesAir;
};

extern const DryVariant kPlay2;
extern const DryVariant kPlay6;
extern const DryVariant kPlay10;
extern const DryVariant kPlay14;

class DryScene : public PlayScene {
public:
    explicit DryScene(const DryVariant& variant);

    // The building step; false when the layer's own set-up fails.
    bool build();

protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

private:
    void buildPictures();
    void buildTools();
    void buildHair();
    void startOpeningMoves();
    void computeHitRects();
    int layers() const { return variant_.hairCount; }

    bool canPickDryer(engine::Vec2 p) const;
    bool canPickComb(engine::Vec2 p) const;
    void pickDryer();
    void pickComb();
    void moveDryer(engine::Vec2 p);
    void blowLayer(int k);
    void moveComb(engine::Vec2 p);
    void letGoDryer();
    void letGoComb();
    bool everyLevel(bool (*test)(int level)) const;

    void dryerDone();
    void combDone();

    const DryVariant& variant_;

protected:
    // The scene's state, in the words the game uses for it.
    engine::Sprite* customer = nullptr;
    engine::Sprite* eyesOpen = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* afterShaveLips = nullptr;  // the lips layer, when the customer has one
    engine::Sprite* beardPicture = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* light = nullptr;
    engine::Rect headRect;
    engine::Sprite* dryer = nullptr;
    engine::Vec2 dryerHome{70, -2};
    engine::Rect dryerRect;
    bool isDryerActive = false;
    bool isDryerDone = false;
    engine::Sprite* comb = nullptr;
    engine::Vec2 combHome{420, 128};
    engine::Rect combRect;
    bool isCombActive = false;
    bool isCombDone = false;
    engine::Sprite* airStream = nullptr;
    std::array<engine::Sprite*, kMaxHairLayers> hairLayers{};
    std::array<engine::Rect, kMaxHairLayers> hairRects{};
    std::array<int, kMaxHairLayers> hairLevels{};
    bool isStrokeSoundOn = false;
    std::int64_t customerNumber = 0;
    bool isBusy = false;
};

class Play2 final : public DryScene {
public:
    Play2() : DryScene(kPlay2) {}
    static std::unique_ptr<engine::Scene> createScene();
};

class Play6 final : public DryScene {
public:
    Play6() : DryScene(kPlay6) {}
    static std::unique_ptr<engine::Scene> createScene();
};

class Play10 final : public DryScene {
public:
    Play10() : DryScene(kPlay10) {}
    static std::unique_ptr<engine::Scene> createScene();
};

class Play14 final : public DryScene {
public:
    Play14() : DryScene(kPlay14) {}
    static std::unique_ptr<engine::Scene> createScene();
};

}  // namespace game
