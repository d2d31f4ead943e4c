#pragma once
// The three sprite helpers every scene uses.

#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "game/kit/layout.h"

namespace game {

struct Animations {
    // Swaps the sprite's picture through the texture cache and sets its
    // content size to the new picture's size.
    static void changetexture(engine::Sprite* sprite, std::string fileName);
    // The sprite's box from its position and content size (scale and rotation
    // ignored) moved in by the insets, computed in float in this order:
    // x - w/2 + dx, y - h/2 + dy, w + dw, h + dh.
    static engine::Rect rectSize(const engine::Node* sprite, int dx, int dy, int dw, int dh);
    // The same with the four insets of a table row.
    static engine::Rect rectSize(const engine::Node* sprite, const Insets& insets);
    // An endless gentle pulse: scale to 0.9 over 1 s, then to 1.1 over 1 s.
    static void scaleUpDown2(engine::Node* node);
};

}  // namespace game
