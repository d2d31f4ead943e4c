#include "game/kit/hit_areas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/sprite.h"

namespace {

using engine::Rect;

TEST(HitAreas, TheLastColumnSaysWhoseRowItIs) {
    struct Case {
        const char* where;
        const char* family;
        bool applies;
    };
    const Case cases[] = {
        {"wash", "wash", true},
        {"wash", "dry", false},
        {"dry, the head", "dry", true},
        {"wash, as Play9 draws it, 10 lower", "wash", true},
        {"drawing", "wash", false},
        // A family's name is a whole word.
        {"washing", "wash", false},
        {"wash: a note", "wash", true},
    };
    for (const Case& c : cases) {
        const game::HitArea area{"a.png", 320, 548, 0, 10, 0, 10, c.where};
        EXPECT_EQ(game::appliesTo(area, c.family), c.applies)
            << '"' << c.where << "\" for " << c.family;
    }
}

// A scene takes the first row of its family for a picture, so a second row
// that gave the picture another rectangle would be left unused without a
// word: every row is for a family or for the drawing, and the rows of one
// picture and family agree on where the rectangle lies on the picture.
TEST(HitAreas, OnePictureHasOneRectangleInAFamily) {
    const auto areas = game::hitAreas();
    ASSERT_FALSE(areas.empty());
    std::map<std::pair<std::string, std::string>, Rect> onPicture;
    for (const game::HitArea& area : areas) {
        const std::string where = area.where;
        const std::string family = where.substr(0, where.find_first_of(" ,:"));
        EXPECT_TRUE(family == "wash" || family == "dry" || family == "shave" || family == "drawing")
            << area.picture << " \"" << area.where << "\"";
        EXPECT_LT(area.x0, area.x1) << area.picture;
        EXPECT_LT(area.y0, area.y1) << area.picture;
        if (family == "drawing") continue;
        Rect r = game::areaRect(area);
        r.x -= area.atX;
        r.y -= area.atY;
        const auto [first, isFirst] = onPicture.try_emplace({area.picture, family}, r);
        EXPECT_EQ(first->second, r) << area.picture << " in " << family;
        EXPECT_EQ(game::findHitArea(area.picture, family) == &area, isFirst) << area.picture;
    }
}

TEST(HitAreas, TheRectangleMovesWithThePictureFromWhereTheRowPlacesIt) {
    // "p5_shampoo_part_1.png 320 548 400 530 380 486 wash"
    const game::HitArea* area = game::findHitArea("p5_shampoo_part_1.png", "wash");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(game::areaRect(*area), (Rect{400, 380, 130, 106}));
    engine::Sprite sprite;
    sprite.setPosition(area->atX, area->atY);
    EXPECT_EQ(game::drawnHitRect(&sprite, "p5_shampoo_part_1.png", "wash"), game::areaRect(*area));
    // Drawn 10 lower, as the third customer's wash draws it.
    sprite.setPosition(320, 538);
    EXPECT_EQ(game::drawnHitRect(&sprite, "p5_shampoo_part_1.png", "wash"),
              (Rect{400, 370, 130, 106}));
    sprite.setPosition(area->atX + 5, area->atY - 20);
    EXPECT_EQ(game::drawnHitRect(&sprite, "p5_shampoo_part_1.png", "wash"),
              (Rect{405, 360, 130, 106}));
}

TEST(HitAreas, WithNoRowTheRectangleIsEmpty) {
    for (const auto& [picture, family] :
         {std::pair{"c_towel.png", "wash"}, std::pair{"p1_shampoo_part_1.png", "dry"},
          std::pair{"c_water_drop1.png", "wash"}, std::pair{"p1_beard.png", "shave"}}) {
        EXPECT_EQ(game::hitAreaAt(picture, family, {320, 548}), Rect{}) << picture;
    }
}

}  // namespace
