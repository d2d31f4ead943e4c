#include "engine/sdl/below_cache.h"

#include <cstring>

#include "engine/sdl/changed_area.h"
#include "engine/sdl_drawing/call_boxes.h"

namespace engine::sdl {

namespace {

// Room kept round a changing picture, in output pixels: a pulse or a slow
// slide stays inside it for a good many frames.
constexpr int kRoom = 16;
// Room that would hold more than this many times the part's pixels (it
// reached over a big picture that must not be cut) is not taken.
constexpr long kMostRoomPerPart = 3;
// A changing picture or two per scene at rest; more rarely come back.
constexpr std::size_t kMostKept = 4;

// Copies the rows of `area` between the surface and `kept` (area.w * 4 bytes each).
template <bool toSurface>
bool copyRows(SDL_Surface* surface, const SDL_Rect& area, const SDL_Rect& keptArea,
              uint8_t* kept) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const auto rowBytes = static_cast<std::size_t>(area.w) * 4;
    const auto keptPitch = static_cast<std::size_t>(keptArea.w) * 4;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* onSurface = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                             static_cast<std::ptrdiff_t>(area.x) * 4;
        uint8_t* inKept = kept + static_cast<std::size_t>(y - keptArea.y) * keptPitch +
                          static_cast<std::size_t>(area.x - keptArea.x) * 4;
        if (toSurface)
            std::memcpy(onSurface, inKept, rowBytes);
        else
            std::memcpy(inKept, onSurface, rowBytes);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace

void BelowCache::play(const std::vector<DrawList::Call>& calls, std::size_t from, std::size_t to,
                      const SDL_Rect& area, const Viewport& vp) {
    for (std::size_t i = from; i < to; ++i) {
        if (touches(calls[i], vp, area)) DrawList::play(calls[i], renderer_);
    }
}

// Of the kept undersides that hold `clip`, the one that leaves the fewest
// calls to draw over it.
BelowCache::Kept* BelowCache::keptFor(const SDL_Rect& clip, const std::vector<DrawList::Call>& now,
                                      const Viewport& vp) {
    Kept* best = nullptr;
    for (Kept& k : kept_) {
        if (!contains(k.area, clip) || k.below > now.size()) continue;
        if (best && best->below >= k.below) continue;
        std::size_t matched = 0;
        bool same = true;
        for (std::size_t i = 0; i < k.below && same; ++i) {
            if (!touches(now[i], vp, k.area)) continue;
            same = matched < k.calls.size() && now[i] == k.calls[matched];
            ++matched;
        }
        if (same && matched == k.calls.size()) best = &k;
    }
    return best;
}

SDL_Rect BelowCache::roomAround(const SDL_Rect& part, const SDL_Rect& before,
                                const std::vector<DrawList::Call>& now, const Viewport& vp,
                                int outputWidth, int outputHeight) const {
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    // A picture that pulses or slides past the room kept for it before gets
    // room over both: soon it holds the whole of its way.
    for (const bool withBefore : {before.w > 0, false}) {
        SDL_Rect room{part.x - kRoom, part.y - kRoom, part.w + 2 * kRoom, part.h + 2 * kRoom};
        if (withBefore) SDL_UnionRect(&room, &before, &room);
        growOverCuts(room, now, vp);
        if (!SDL_IntersectRect(&room, &output, &room)) return part;
        if (pixelsIn(room) <= kMostRoomPerPart * pixelsIn(part)) return room;
    }
    return part;
}

// The one kept over the part before, which the part left; else a free or the oldest.
BelowCache::Kept& BelowCache::slot(const SDL_Rect& part, std::size_t below) {
    for (Kept& k : kept_) {
        if (k.below == below && SDL_HasIntersection(&k.area, &part)) return k;
    }
    if (kept_.size() < kMostKept) return kept_.emplace_back();
    Kept* oldest = &kept_.front();
    for (Kept& k : kept_) {
        if (k.used < oldest->used) oldest = &k;
    }
    return *oldest;
}

SDL_Rect BelowCache::drawPart(const SDL_Rect& part, const std::vector<DrawList::Call>& now,
                              const std::vector<DrawList::Call>& before, SDL_Surface* surface,
                              int outputWidth, int outputHeight, Vec2 designSize) {
    const Viewport vp = Viewport::showAll(outputWidth, outputHeight, designSize);
    renderer_.beginFrame(outputWidth, outputHeight, designSize, &part, false);
    const SDL_Rect clip = renderer_.clip();
    if (clip.w <= 0 || clip.h <= 0) return part;
    // The lowest call in the part that changed: what lies under it is kept.
    std::size_t changed = 0;
    while (changed < now.size() &&
           (!touches(now[changed], vp, part) ||
            (changed < before.size() && now[changed] == before[changed])))
        ++changed;
    // One kept for less (a blink's, round a pulsing tool) is not taken: the
    // part gets its own.
    if (Kept* k = keptFor(clip, now, vp); k && k->below >= changed) {
        // What an earlier part queued lands first, then the kept pixels.
        SDL_RenderFlush(sdl_);
        if (copyRows<true>(surface, clip, k->area, k->pixels.data())) {
            k->used = ++clock_;
            play(now, k->below, now.size(), part, vp);
            return part;
        }
    }
    Kept& k = slot(part, changed);
    const bool again = k.below == changed && SDL_HasIntersection(&k.area, &part);
    const SDL_Rect room =
        roomAround(part, again ? k.area : SDL_Rect{0, 0, 0, 0}, now, vp, outputWidth, outputHeight);
    renderer_.beginFrame(outputWidth, outputHeight, designSize, &room);
    const SDL_Rect roomClip = renderer_.clip();
    k.area = roomClip;
    k.below = changed;
    k.calls.clear();
    for (std::size_t i = 0; i < changed; ++i) {
        if (touches(now[i], vp, roomClip)) k.calls.push_back(now[i]);
    }
    play(now, 0, changed, room, vp);
    SDL_RenderFlush(sdl_);
    k.pixels.resize(static_cast<std::size_t>(pixelsIn(roomClip)) * 4);
    if (roomClip.w <= 0 || !copyRows<false>(surface, roomClip, roomClip, k.pixels.data()))
        k.area = {0, 0, 0, 0};  // holds nothing: never found for a part
    k.used = ++clock_;
    play(now, changed, now.size(), room, vp);
    return room;
}

}  // namespace engine::sdl
