#pragma once
// The wash scenes: shampoo that squeezes its drops by itself, rubbing the
// foam in with a finger, rinsing it off with the shower, drying each part
// with the towel. The stages are written once in WashScene; each customer's
// scene is a thin class over a constant table of what differs for him.

#include <array>
#include <memory>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/activity_scene.h"
#include "game/kit/layout.h"
#include "game/kit/tools.h"

namespace game {

struct Customer;

// How the water layers appear when the shower is done.
enum class WaterReveal {
    fadeIn,  // they wait at opacity 0 and fade in over 0.5 s
    popUp,   // they wait hidden at full opacity and show at once
};

inline constexpr int kMaxWashParts = 4;

// Everything one customer's wash scene does differently. Arrays hold
// `partCount` used entries.
struct WashVariant {
    SceneQuirks quirks;

    // Pictures and layout.
    // + part number + ".png". Each foam picture's hit rectangle, and the
    // head's on the customer's beard picture, are their rows in
    // art/pictures/hit_areas.txt (see game/kit/hit_areas.h).
    const char* foamPrefix;
    engine::Vec2 foamPosition;
    int partCount;  // foam layers, water layers, drops, levels: 3 or 4
    std::array<PlacedPicture, kMaxWashParts> water;
    WaterReveal waterReveal;
    std::array<engine::Vec2, kMaxWashParts> dropStarts;
    engine::Vec2 showerHome;

    // The squeeze: one stop and one drop per part, then off to the right.
    bool selectBeforeSqueeze;  // "m_select.mp3" as the bottle first touches the head
    std::array<engine::Vec2, kMaxWashParts> bottleStops;
    double stopMoveSeconds;
    double exitMoveSeconds;

    // How much one rubbing move raises, and one shower move lowers, each level.
    int levelStep;
};


class WashScene : public ActivityScene {
public:
    explicit WashScene(const Customer& customer);

    // The building step; false when the layer's own set-up fails.
    bool build();
    ActivityState inspect() const override;

protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

private:
    void buildTools();
    void buildParts();
    void startOpeningMoves();
    void computeHitRects();
    int parts() const { return variant_.partCount; }

    // Picking up, tried shampoo, rubbing, shower, towel; the first that
    // holds is applied. Each tool's rule is Tool::canPick.
    bool canStartRubbing(engine::Vec2 p) const;
    void pickShampoo();
    void startRubbing();
    void pickShower();
    void pickTowel();

    // What a move does with what is in hand.
    void moveShampoo(engine::Vec2 p);
    void rub(engine::Vec2 p);
    void moveShower(engine::Vec2 p);
    void moveTowel(engine::Vec2 p);
    void wipePart(int k);

    void squeeze();
    void dropShampoo(int k);
    void startHintLoop();

    void shampooDone();
    void foamDone();
    void showerDone();
    void towelDone();

    const WashVariant& variant_;
    const char* head_;

protected:
    // The scene's state, in the words the game uses for it.
    bool slotMessageSent = false;
    // The bottle's stage is done once it has squeezed and left by itself.
    Tool shampoo{
        .sprite = nullptr, .home = {120, 148}, .rect = {}, .isActive = false, .isDone = false};
    Tool towel{
        .sprite = nullptr, .home = {520, 128}, .rect = {}, .isActive = false, .isDone = false};
    Tool shower;
    std::array<engine::Sprite*, kMaxWashParts> shampooDrops{};
    engine::Sprite* beardPicture = nullptr;
    engine::Rect headRect;
    bool isRubbing = false;
    bool isFoamDone = false;
    std::array<engine::Sprite*, kMaxWashParts> foamParts{};
    std::array<engine::Sprite*, kMaxWashParts> waterDrops{};
    engine::Sprite* arrow = nullptr;
    std::array<engine::Rect, kMaxWashParts> foamRects{};
    std::array<int, kMaxWashParts> partLevels{};
    engine::ParticleSystem* showerSpray = nullptr;
    std::array<engine::Vec2, kMaxWashParts> dropStarts{};
    bool isStrokeSoundOn = false;
    bool isBusy = false;
};

}  // namespace game
