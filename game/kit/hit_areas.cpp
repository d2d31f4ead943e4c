#include "game/kit/hit_areas.h"

#include <charconv>

namespace game {

namespace {

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The whole of `s` as a scene number; 0 when it is a note instead.
int sceneNumber(std::string_view s) {
    int n = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    return error == std::errc{} && end == s.data() + s.size() && n > 0 ? n : 0;
}

}  // namespace

// "wash 9, drawn 10 lower": the family and a first number, then a list of
// more numbers and notes parted by commas; a note's own digits count for
// nothing.
bool appliesTo(const HitArea& area, std::string_view family, int scene) {
    std::string_view rest = area.where;
    const auto space = rest.find_first_of(" ,");
    if (rest.substr(0, space) != family) return false;
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
    bool numbered = false;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const int n = sceneNumber(trimmed(rest.substr(0, comma)));
        if (n == scene) return true;
        numbered = numbered || n > 0;
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return !numbered;
}

const HitArea* findHitArea(std::string_view picture, std::string_view family, int scene) {
    for (const HitArea& area : hitAreas()) {
        if (area.picture == picture && appliesTo(area, family, scene)) return &area;
    }
    return nullptr;
}

engine::Rect areaRect(const HitArea& area) {
    return {area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
}

engine::Rect drawnHitRect(const engine::Node* sprite, std::string_view picture,
                          std::string_view family, std::string_view sceneName) {
    constexpr std::string_view kPrefix = "Play";
    const int scene =
        sceneName.starts_with(kPrefix) ? sceneNumber(sceneName.substr(kPrefix.size())) : 0;
    const HitArea* area = findHitArea(picture, family, scene);
    if (area == nullptr) return {};
    engine::Rect r = areaRect(*area);
    r.x += sprite->position().x - area->atX;
    r.y += sprite->position().y - area->atY;
    return r;
}

}  // namespace game
