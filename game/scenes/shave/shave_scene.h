#pragma once
// The shave-and-trim scenes: an electric trimmer fades each beard region
// into stubble, shaving cream covers the beard area, a safety razor takes
// the cream and the stubble off. The three stages are written once in
// ShaveScene; each customer's scene is a thin class over a constant table of
// his pictures, his face's regions and the lists of entries each stage walks.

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

inline constexpr int kMaxShaveRegions = 4;
inline constexpr int kNoPicture = -1;

// Which of the scene's rectangles an entry is tested against.
enum class RectKind { beard, cream };

struct RectRef {
    RectKind kind = RectKind::beard;
    int index = 0;
};

// The rectangles a customer's stage lists name: beard(2) is the third beard
// region's, cream(0) the first cream area's.
namespace regions {
constexpr RectRef beard(int index) { return {RectKind::beard, index}; }
constexpr RectRef cream(int index) { return {RectKind::cream, index}; }
}  // namespace regions

// One region the trimmer works on. `region` names its beard rectangle, its
// beard picture, its beard level and its stubble level; `stubblePicture` is
// the stubble picture whose opacity follows that stubble level (two regions
// may share one picture).
struct TrimEntry {
    int region = 0;
    int stubblePicture = 0;
};

// One area the cream covers and the razor shaves: the rectangle it is tested
// against, its cream level (and the cream picture of the same number), and
// the stubble pictures the razor hides there.
struct CreamEntry {
    RectRef rect;
    int level = 0;
    std::array<int, 2> hidesStubble{kNoPicture, kNoPicture};
};

// Everything one customer's shave-and-trim scene does differently. Arrays
// hold the counts given beside them.
struct ShaveVariant {
    SceneQuirks quirks;

    // Pictures, in building order.
    const char* beardPrefix;  // + region number + ".png"
    int beardCount;
    const char* stubblePrefix;
    int stubbleCount;
    int stubbleZ;
    const char* creamPrefix;
    int creamCount;  // cream pictures and cream levels
    int creamZ;
    int trimmerZ;
    int shavingCreamZ;
    int razorZ;

    // Regions: one rectangle per beard picture, and one per cream picture
    // for the customers whose cream areas have their own rectangles (the
    // pictures' rows in art/pictures/hit_areas.txt).
    int creamRectCount;

    // How far the trimmer hangs below the finger.
    float trimmerOffset;

    // The stages' lists. The trimming list has one entry per beard region;
    // cream and razor walk the same cream list, each by its own rule (see
    // forEachEntryAt).
    std::array<TrimEntry, kMaxShaveRegions> trimEntries;
    MatchRule trimRule;
    std::array<CreamEntry, kMaxShaveRegions> creamEntries;
    MatchRule creamRule;
    MatchRule shaveRule;
};


class ShaveScene : public ActivityScene {
public:
    explicit ShaveScene(const Customer& customer);

    // The building step; false when the layer's own set-up fails.
    bool build();
    ActivityState inspect() const override;

protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

private:
    void buildBeard();
    void buildTools();
    void buildRegionLayers();
    void startOpeningMoves();
    void computeHitRects();
    int regions() const { return variant_.beardCount; }
    int creamAreas() const { return variant_.creamCount; }
    const engine::Rect& rectOf(RectRef ref) const;

    // Picking up (each tool's rule is Tool::canPick, tried trimmer, cream,
    // razor).
    void pickTrimmer();
    void pickStrokeTool(Tool& tool);

    // What one move does with the tool in hand.
    void moveTrimmer(engine::Vec2 p);
    void moveCream(engine::Vec2 p);
    void moveRazor(engine::Vec2 p);
    void trim(const TrimEntry& entry);
    void applyCream(const CreamEntry& entry);
    void shave(const CreamEntry& entry);

    void trimmingDone();
    void creamDone();
    void shavingDone();

    const ShaveVariant& variant_;

protected:
    // The scene's state, in the words the game uses for it. Arrays are
    // indexed from 0 for region 1.
    std::array<engine::Sprite*, kMaxShaveRegions> beardLayers{};
    std::array<engine::Rect, kMaxShaveRegions> beardRects{};
    std::array<engine::Rect, kMaxShaveRegions> creamRects{};
    Tool trimmer{.sprite = nullptr, .home = {120, -2}, .rect = {}, .isActive = false, .isDone = false};
    Tool shavingCream{
        .sprite = nullptr, .home = {320, 148}, .rect = {}, .isActive = false, .isDone = false};
    Tool razor{.sprite = nullptr, .home = {520, 148}, .rect = {}, .isActive = false, .isDone = false};
    std::array<engine::Sprite*, kMaxShaveRegions> afterTrimLayers{};
    std::array<engine::Sprite*, kMaxShaveRegions> creamLayers{};
    std::array<int, kMaxShaveRegions> creamLevels{0, 0, 0, 0};
    std::array<int, kMaxShaveRegions> beardLevels{255, 255, 255, 255};
    std::array<int, kMaxShaveRegions> afterTrimLevels{0, 0, 0, 0};
    bool isStrokeSoundOn = false;
    bool isBusy = false;
};

}  // namespace game
