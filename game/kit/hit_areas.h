#pragma once
// Where the game's hit rectangles lie on the pictures. They live in
// art/pictures/hit_areas.txt, which also tells the drawing where to cover
// them; the build writes that file as the table below, so the scenes, the
// art test and the scene tests all read the same rows.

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
    // The family, the numbers of its scenes the row is for (none: every
    // scene of the family), then notes: "wash 1, 13", "dry, head".
    const char* where;
};

// Every row of art/pictures/hit_areas.txt, in its order.
std::span<const HitArea> hitAreas();

// Whether `area` is for the scene numbered `scene` (5 for "Play5") of
// `family` ("wash", "dry", "shave").
bool appliesTo(const HitArea& area, std::string_view family, int scene);

// The row for `picture` in that scene; nullptr when there is none.
const HitArea* findHitArea(std::string_view picture, std::string_view family, int scene);

// The rectangle as the row gives it.
engine::Rect areaRect(const HitArea& area);

// The rectangle of `picture` in the scene named `sceneName` ("Play5") of
// `family`, on `sprite`, which shows that picture: it moves with the sprite
// from where the row places the picture. Empty, so it catches no touch,
// where the table has no row for it.
engine::Rect drawnHitRect(const engine::Node* sprite, std::string_view picture,
                          std::string_view family, std::string_view sceneName);

}  // namespace game
