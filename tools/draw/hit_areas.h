#pragma once
// art/pictures/hit_areas.txt: where the game's hit rectangles lie on each
// picture. The foam, cream, water and tousled-hair pictures are drawn to
// cover their rectangles, and the tests check every picture against them.

#include <filesystem>
#include <string>
#include <vector>

namespace draw {

struct HitArea {
    std::string picture;
    double atX = 320, atY = 548;            // where the game centres the picture
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // design points
    int scene = 0;  // the first scene the row's note names ("wash 5" gives 5), 0 for none
    // The rectangle in the picture's own pixels (origin bottom left, y up),
    // for a 640 x 1096 layer.
    double left() const { return x0 - (atX - 320); }
    double right() const { return x1 - (atX - 320); }
    double bottom() const { return y0 - (atY - 548); }
    double top() const { return y1 - (atY - 548); }
};

std::vector<HitArea> readHitAreas(const std::filesystem::path& path);

}  // namespace draw
