/*
 * Turns each row of the hit rectangle table into a HitArea, keeping the file's order.
 */
#include "hit_areas.h"

#include <cstdlib>

#include "text_file.h"

namespace draw {

std::vector<HitArea> readHitAreas(const std::filesystem::path& path) {
    std::vector<HitArea> areas;
    for (const Line& line : readLines(path)) {
        if (line.words.size() < 7) fail(path, line.number, "picture at-x at-y x0 x1 y0 y1 [where]");
        auto n = [&](size_t i) { return std::stod(line.words[i].text); };
        HitArea a{line.words[0].text, n(1), n(2), n(3), n(4), n(5), n(6)};
        // In a note such as "wash 5" the number is word 8; shorter rows keep scene 0.
        if (line.words.size() > 8) a.scene = std::atoi(line.words[8].text.c_str());
        areas.push_back(a);
    }
    return areas;
}

}  // namespace draw
