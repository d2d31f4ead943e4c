/*
 * Finds a table row by picture and family and gives its rectangle, either as written or shifted
 * along with the picture.
 */
#include "game/kit/hit_areas.h"

namespace game {

bool appliesTo(const HitArea& area, std::string_view family) {
    const std::string_view where = area.where;
    // Without a space, comma or colon find_first_of gives npos and substr keeps the whole text;
    // "dry, note" is cut to "dry".
    return where.substr(0, where.find_first_of(" ,:")) == family;
}

const HitArea* findHitArea(std::string_view picture, std::string_view family) {
    for (const HitArea& area : hitAreas()) {
        if (area.picture == picture && appliesTo(area, family)) return &area;
    }
    return nullptr;
}

engine::Rect areaRect(const HitArea& area) {
    return {area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
}

engine::Rect hitAreaAt(std::string_view picture, std::string_view family, engine::Vec2 at) {
    const HitArea* area = findHitArea(picture, family);
    if (area == nullptr) return {};
    engine::Rect r = areaRect(*area);
    r.x += at.x - area->atX;
    r.y += at.y - area->atY;
    return r;
}

}  // namespace game
