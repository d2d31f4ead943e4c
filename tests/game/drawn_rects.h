#pragma once
// The hit rectangles the game takes, for tests that touch them: read from
// the same table the scenes read, which the build writes from
// art/pictures/hit_areas.txt, so a test never keeps its own copy.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "game/kit/hit_areas.h"

namespace testing_support {

// Where a scene of `family` that shows `picture` with its middle at `at`
// takes its hit rectangle. A test that names a picture with no row there
// stops at once, rather than touching the origin.
inline engine::Rect drawnRect(const std::string& picture, const char* family,
                              engine::Vec2 at = {320, 548}) {
    if (game::findHitArea(picture, family) == nullptr)
        throw std::logic_error("no hit area for " + picture);
    return game::hitAreaAt(picture, family, at);
}

// The rectangles of prefix + 1 + ".png" to prefix + count + ".png".
inline std::vector<engine::Rect> drawnRects(const std::string& prefix, int count,
                                            const char* family, engine::Vec2 at = {320, 548}) {
    std::vector<engine::Rect> rects;
    for (int i = 1; i <= count; ++i)
        rects.push_back(drawnRect(prefix + std::to_string(i) + ".png", family, at));
    return rects;
}

inline engine::Vec2 centreOf(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace testing_support
