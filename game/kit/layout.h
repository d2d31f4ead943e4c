#pragma once
// Where the scenes' pictures sit and where they catch a touch: the insets
// that carve a hit rectangle out of a picture, the one hit test every scene
// uses, a tool's box at its home, and the one way a picture is put on a
// layer, how a sprite shows another picture, and the names of numbered
// pictures.

#include <cstdint>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace game {

// The middle of the design area, where every full-screen layer sits.
inline constexpr engine::Vec2 kScreenCentre{320, 548};

// A picture and where its middle sits: a water layer on the face, a
// customer's button on the selection.
struct PlacedPicture {
    const char* picture = nullptr;
    engine::Vec2 position;
};

// How a hit rectangle is carved out of a picture's box (see
// hitRect): left edge moved in, bottom edge moved up, width and
// height changed. The drawings are full-screen layers, so the insets are
// what picks the region out.
struct Insets {
    int dx = 0;
    int dy = 0;
    int dw = 0;
    int dh = 0;
};

// The sprite's box from its position and content size (scale and rotation
// ignored) moved in by the insets, computed in float in this order:
// x - w/2 + dx, y - h/2 + dy, w + dw, h + dh.
engine::Rect hitRect(const engine::Node* sprite, const Insets& insets);

// Whether `p` lies in `r`. A rectangle that has not been taken yet is still
// empty at the origin; it must not catch a touch on the origin itself.
inline bool inRect(const engine::Rect& r, engine::Vec2 p) {
    return r.width > 0 && r.height > 0 && r.contains(p);
}

// The box `tool` has when it rests at `home`, with the scale it has now. A
// scene's tools all reach home in the same frame, but a tool the engine
// advances after the one whose arrival takes the rectangles is still one
// step short of home then.
engine::Rect boxAtHome(const engine::Node* tool, engine::Vec2 home);

// A new sprite of `picture` at `at`, added to `layer` at `z`.
engine::Sprite* addSprite(engine::Node* layer, const std::string& picture, engine::Vec2 at, int z);

// Shows another picture on the sprite (through the texture cache) and gives
// it that picture's size.
void swapPicture(engine::Sprite* sprite, const std::string& picture);

// One of a numbered set of pictures: prefix + decimal number + ".png", e.g.
// numbered("p3_beard_", 2) == "p3_beard_2.png".
std::string numbered(const std::string& prefix, std::int64_t number);

}  // namespace game
