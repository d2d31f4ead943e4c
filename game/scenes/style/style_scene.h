#pragma once
// The beard-style scenes: two arrows page through a strip of beard
// pictures, one shown at a time; a tap on the shown beard puts it on the
// customer's face and remembers its number for the final picture. The
// strip is written once in StyleScene; each customer's scene is a thin
// class over a constant table of what differs for him.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/geometry.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/activity_scene.h"

namespace game {

struct Customer;

inline constexpr int kMaxStyles = 16;

// Everything one customer's beard-style scene does differently.
// His strip is his beard set (at most kMaxStyles beards).
struct StyleVariant {
    SceneQuirks quirks;
};


class StyleScene : public ActivityScene {
public:
    explicit StyleScene(const Customer& customer);

    // The building step; false when the layer's own set-up fails.
    bool build();
    ActivityState inspect() const override;

    // The arrows' handlers; a sender other than their own arrow is ignored.
    void onLeftArrowPressed(engine::Node* sender);
    void onRightArrowPressed(engine::Node* sender);

protected:
    bool onTouchBegan(const engine::Touch& touch) override;

private:
    engine::Button* buildArrow(const char* normal, const char* pressed, engine::Vec2 at,
                               void (StyleScene::*handler)(engine::Node*));
    void buildStrip();
    // One scroll step from currentStyle to `to`, the outgoing style leaving
    // for `exitAt`.
    void scrollTo(int to, engine::Vec2 exitAt, bool outgoingWaits);
    void setStyleRect(int style);
    void applyStyle();
    int styles() const { return styleCount_; }
    engine::Sprite* style(int number) const { return stylePictures[number - 1]; }

    const char* stylePrefix_;  // + style number + ".png", in the strip and on the face
    int styleCount_;

protected:
    // The scene's state, in the words the game uses for it.
    std::array<engine::Sprite*, kMaxStyles> stylePictures{};  // element i-1 holds style i
    engine::Sprite* appliedBeard = nullptr;
    engine::Vec2 stripCentre{320, 178};
    std::array<engine::Rect, kMaxStyles> styleRects{};
    std::int32_t currentStyle = 1;
    bool isScrolling = false;
    bool isStyleApplied = false;
    engine::Button* leftArrow = nullptr;
    engine::Button* rightArrow = nullptr;
};

}  // namespace game
