#include "engine/sdl/changed_area.h"

#include "engine/sdl_drawing/call_boxes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::sdl {

namespace {

// Beyond this share of the output a part costs as much as the whole.
constexpr double kMostOfTheScreen = 0.6;
// Beyond so many parts apart, drawing them one by one costs more than it saves.
constexpr std::size_t kMostParts = 8;

// Cut anywhere, a call gives the pixels it gives whole: a fill, or a
// picture copied unscaled and unturned.
bool cutsCleanly(const DrawList::Call& c, const Viewport& vp) {
    if (c.kind == DrawList::Kind::rect) return true;
    if (c.kind == DrawList::Kind::point || vp.scale != 1.0f) return false;
    const Affine& m = c.toDesign;
    if (m.a != 1 || m.b != 0 || m.c != 0 || m.d != 1) return false;
    // Placed in whole pixels, a band keeps its size only if both its edges
    // round the same way; one that came out a pixel wider would be scaled.
    const auto whole = [](float from, int size) {
        return std::round(from + static_cast<float>(size)) - std::round(from) ==
               static_cast<float>(size);
    };
    for (const PixelRect& band : c.texture->drawnBands()) {
        const Vec2 topLeft = vp.toPixels(
            m.apply({static_cast<float>(band.x), static_cast<float>(c.height - band.y)}));
        if (!whole(topLeft.x, band.width) || !whole(topLeft.y, band.height)) return false;
    }
    return true;
}

}  // namespace

bool touches(const DrawList::Call& call, const Viewport& vp, const SDL_Rect& area) {
    const SDL_Rect drawn = reachOf(call, vp);
    return SDL_HasIntersection(&drawn, &area) == SDL_TRUE;
}

namespace {

// Adds `r` to the parts, merging it with every part it overlaps.
void addPart(std::vector<SDL_Rect>& parts, SDL_Rect r) {
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = parts.begin(); it != parts.end(); ++it) {
            if (!SDL_HasIntersection(&*it, &r)) continue;
            SDL_UnionRect(&r, &*it, &r);
            parts.erase(it);
            merged = true;
            break;
        }
    }
    parts.push_back(r);
}

}  // namespace

bool growOverCuts(SDL_Rect& part, const std::vector<DrawList::Call>& calls, const Viewport& vp) {
    bool grew = false;
    for (bool again = true; again;) {
        again = false;
        for (const DrawList::Call& c : calls) {
            const SDL_Rect drawn = reachOf(c, vp);
            if (!SDL_HasIntersection(&drawn, &part) || contains(part, drawn) || cutsCleanly(c, vp))
                continue;
            SDL_UnionRect(&part, &drawn, &part);
            again = grew = true;
        }
    }
    return grew;
}

Change changeBetween(const DrawList& now, const DrawList& before, const Viewport& vp,
                     int outputWidth, int outputHeight) {
    const auto& a = now.calls();
    const auto& b = before.calls();
    if (a.size() != b.size()) return {};
    Change change{Change::part, {}};
    auto& parts = change.parts;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        addPart(parts, reachOf(a[i], vp));
        addPart(parts, reachOf(b[i], vp));
    }
    // Grown parts may overlap others: merge and grow again until they hold.
    for (bool changed = !parts.empty(); changed;) {
        changed = false;
        std::vector<SDL_Rect> grown;
        for (SDL_Rect part : parts) {
            changed = growOverCuts(part, a, vp) || changed;
            addPart(grown, part);
        }
        changed = changed || grown.size() != parts.size();
        parts = std::move(grown);
        if (parts.size() > kMostParts) return {};
    }
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    double covered = 0;
    std::vector<SDL_Rect> shown;
    for (SDL_Rect part : parts) {
        if (!SDL_IntersectRect(&part, &output, &part)) continue;
        covered += static_cast<double>(part.w) * part.h;
        shown.push_back(part);
    }
    parts = std::move(shown);
    if (parts.empty()) return {Change::nothing, {}};
    if (covered > kMostOfTheScreen * outputWidth * outputHeight) return {};
    return change;
}

}  // namespace engine::sdl
