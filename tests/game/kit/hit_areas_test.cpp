/*
 * Checks the table of hit rectangles in three respects: how a row's where text picks its scenes,
 * whether a lookup finds one clear row, and how the rectangle follows a sprite. The first test
 * makes up its own rows. The others read the built table through hitAreas(), findHitArea() and
 * drawnHitRect(), so their results depend on its contents.
 */
#include "game/kit/hit_areas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sprite.h"

namespace {

using engine::Rect;

TEST(HitAreas, TheWhereColumnNamesAFamilyAndItsScenes) {
    struct Case {
        const char* where;
        const char* family;
        int scene;
        bool applies;
    };
    const Case cases[] = {
        {"wash 1, 13", "wash", 1, true},
        {"wash 1, 13", "wash", 13, true},
        {"wash 1, 13", "wash", 5, false},
        {"wash 1, 13", "dry", 1, false},
        // A note's own digits are no scene.
        {"wash 9, drawn 10 lower", "wash", 9, true},
        {"wash 9, drawn 10 lower", "wash", 10, false},
        // No number: every scene of the family.
        {"dry, head", "dry", 2, true},
        {"dry, head", "dry", 14, true},
        {"dry, head", "wash", 1, false},
        {"wash 1, head", "wash", 13, false},
        // A family's name is a whole word.
        {"washing 1", "wash", 1, false},
        {"shave 3, 15", "shave", 15, true},
    };
    for (const Case& c : cases) {
        // Everything but the where text is the same in each case, so that text alone decides the
        // outcome.
        const game::HitArea area{"a.png", 320, 548, 0, 10, 0, 10, c.where};
        EXPECT_EQ(game::appliesTo(area, c.family, c.scene), c.applies)
            << '"' << c.where << "\" for " << c.family << " " << c.scene;
    }
}

// The first row that applies wins, so two rows that both apply would leave
// the second one unused without a word.
TEST(HitAreas, EveryRowIsForAFamilyAndNoTwoRowsShareAScene) {
    const auto areas = game::hitAreas();
    ASSERT_FALSE(areas.empty());
    for (const game::HitArea& area : areas) {
        bool forAFamily = false;
        // A row that applies to none of these families in scenes 1 to 16 leaves forAFamily false
        // and fails below.
        for (const char* family : {"wash", "dry", "shave"}) {
            for (int scene = 1; scene <= 16; ++scene) {
                if (!game::appliesTo(area, family, scene)) continue;
                forAFamily = true;
                // Compared by address, since two rows could hold equal numbers. The loop variable
                // must therefore stay a reference into the table, not a copy.
                EXPECT_EQ(game::findHitArea(area.picture, family, scene), &area)
                    << area.picture << " in " << family << " " << scene << " has an earlier row";
            }
        }
        EXPECT_TRUE(forAFamily) << area.picture << " \"" << area.where << "\"";
        EXPECT_LT(area.x0, area.x1) << area.picture;
        EXPECT_LT(area.y0, area.y1) << area.picture;
    }
}

TEST(HitAreas, TheRectangleMovesWithTheSpriteFromWhereTheRowPlacesIt) {
    // "p5_shampoo_part_1.png 320 538 400 530 370 476 wash 9, drawn 10 lower"
    const game::HitArea* area = game::findHitArea("p5_shampoo_part_1.png", "wash", 9);
    ASSERT_NE(area, nullptr);
    // The row gives left, right, top and bottom edges: 530 less 400 is the width 130, and 476 less
    // 370 is the height 106.
    EXPECT_EQ(game::areaRect(*area), (Rect{400, 370, 130, 106}));
    engine::Sprite sprite;
    sprite.setPosition(area->atX, area->atY);
    EXPECT_EQ(game::drawnHitRect(&sprite, "p5_shampoo_part_1.png", "wash", "Play9"),
              game::areaRect(*area));
    // The sprite's offset from the row's position is added to the corner: 400 + 5 is 405 and 370 -
    // 20 is 350. The size stays.
    sprite.setPosition(area->atX + 5, area->atY - 20);
    EXPECT_EQ(game::drawnHitRect(&sprite, "p5_shampoo_part_1.png", "wash", "Play9"),
              (Rect{405, 350, 130, 106}));
}

TEST(HitAreas, WithNoRowTheRectangleIsEmpty) {
    engine::Sprite sprite;
    sprite.setPosition(320, 548);
    // The first picture has a row for wash 9, but Play13 is not covered by it, and Home carries no
    // scene number. The sprite stands away from the origin, so its position must not show up in
    // the result.
    for (const auto& [picture, scene] :
         {std::pair{"p5_shampoo_part_1.png", "Play13"}, std::pair{"c_towel.png", "Play1"},
          std::pair{"p1_shampoo_part_1.png", "Home"}}) {
        const Rect r = game::drawnHitRect(&sprite, picture, "wash", scene);
        EXPECT_EQ(r, Rect{}) << picture << " in " << scene;
    }
}

}  // namespace
