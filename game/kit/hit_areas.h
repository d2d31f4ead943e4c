#pragma once
// Where the game's hit rectangles lie on the pictures. They live in
// art/pictures/hit_areas.txt, which also tells the drawing where to cover
// them; the build writes that file as the table below, so the scenes, the
// art test and the scene tests all read the same rows. A rectangle belongs
// to a picture and to what a family does with it (the first customer's
// beard is his head to wash and, narrower, his head to comb), never to a
// scene: a customer who shows a picture gets its rectangle.

#include <span>
#include <string_view>

#include "engine/geometry.h"
#include "engine/node.h"

namespace game {

struct HitArea {
    const char* picture;
    float atX, atY;  // where the picture's middle is when the rectangle lies here
    float x0, x1;    // the rectangle's left and right edges in design points
    float y0, y1;    // and its bottom and top ones
    // The family whose scenes test it ("wash", "dry", "shave"), or "drawing"
    // when only the drawing reads the row; a note may follow a comma.
    const char* where;
};

// Every row of art/pictures/hit_areas.txt, in its order.
std::span<const HitArea> hitAreas();

// Whether `area` is for `family`: the first word of its last column.
bool appliesTo(const HitArea& area, std::string_view family);

// The first row for `picture` in `family`; nullptr when there is none.
const HitArea* findHitArea(std::string_view picture, std::string_view family);

// The rectangle as the row gives it.
engine::Rect areaRect(const HitArea& area);

// The rectangle of `picture` in `family` with the picture's middle at `at`:
// it moves with the picture from where the row places it. Empty, so it
// catches no touch, where the table has no row for it.
engine::Rect hitAreaAt(std::string_view picture, std::string_view family, engine::Vec2 at);

// The same on `sprite`, which shows that picture.
inline engine::Rect drawnHitRect(const engine::Node* sprite, std::string_view picture,
                                 std::string_view family) {
    return hitAreaAt(picture, family, sprite->position());
}

}  // namespace game
