#include "engine/sdl_drawing/hidden_parts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/sdl_drawing/call_boxes.h"
#include "engine/sdl_drawing/picture_copies.h"

namespace engine::sdl {

namespace {

using Call = DrawList::Call;
using Kind = DrawList::Kind;

// A cut that makes one more piece is worth it only when it leaves out at
// least this many pixels: each piece is another draw call of every band.
constexpr long kPiecePixels = 8192;
constexpr std::size_t kMostPieces = 8;
// Output pixels of four bytes in a line of the cache (64 bytes).
constexpr int kLineColumns = 16;
// Covers tried for the pieces of one call, biggest first.
constexpr std::size_t kMostCutsTried = 8;
// Beyond so many pieces left, a call is taken as not hidden whole.
constexpr std::size_t kMostLeftWhileChecking = 64;

// The nearest multiple of kLineColumns at or below `x`.
int lineBelow(int x) {
    const int below = x / kLineColumns * kLineColumns;
    return below > x ? below - kLineColumns : below;
}

long pixelsInAll(const std::vector<SDL_Rect>& rects) {
    long sum = 0;
    for (const SDL_Rect& r : rects) sum += pixelsIn(r);
    return sum;
}

// A picture copied unscaled and unturned: the shift, in whole output
// pixels, that every band is copied with, keeping its size (the very
// placement the software renderer rounds each band to). None when the
// call is scaled, turned, off whole pixels, or its bands land unevenly.
std::optional<SDL_Point> wholePixelShift(const Call& c, const Viewport& vp) {
    if (c.kind != Kind::texture || vp.scale != 1.0f) return std::nullopt;
    const Affine& m = c.toDesign;
    if (m.a != 1 || m.b != 0 || m.c != 0 || m.d != 1) return std::nullopt;
    const Texture& t = *c.texture;
    // A one-colour picture added on is one pixel stretched over each band.
    // A picture without pixels draws nothing, so hides nothing either.
    if (!t.isLoaded() || t.empty() || t.pixels.empty() || (t.uniform && c.style.additive))
        return std::nullopt;
    const Affine p = pixelsFrom(vp, m);
    std::optional<SDL_Point> shift;
    for (const PixelRect& band : t.drawnBands()) {
        const auto top = static_cast<float>(t.height - band.y);
        const Vec2 a = p.apply({static_cast<float>(band.x), top});
        const Vec2 b = p.apply({static_cast<float>(band.x + band.width),
                                static_cast<float>(t.height - band.y - band.height)});
        const float x0 = std::round(a.x), y0 = std::round(a.y);
        if (std::round(a.x + (b.x - a.x)) - x0 != static_cast<float>(band.width) ||
            std::round(a.y + (b.y - a.y)) - y0 != static_cast<float>(band.height))
            return std::nullopt;
        const SDL_Point s{static_cast<int>(x0) - band.x, static_cast<int>(y0) - band.y};
        if (shift && (shift->x != s.x || shift->y != s.y)) return std::nullopt;
        shift = s;
    }
    return shift;
}

// What a call hides of everything drawn before it: the output pixels it
// sets to fully opaque colours whatever was there, or a part of them.
void addCovers(const Call& c, const std::optional<SDL_Point>& shift, const Viewport& vp,
               std::vector<SDL_Rect>& covers) {
    if (c.style.opacity != 255) return;
    auto add = [&covers](SDL_Rect r) {
        // Left and right edges in whole lines of the cache, so that a copy
        // cut there stores whole lines (SDL copies opaque rows with stores
        // that skip the cache, and a part of a line costs dearly).
        const int left = -lineBelow(-r.x), right = lineBelow(r.x + r.w);
        r = {left, r.y, right - left, r.h};
        if (r.w <= 0 || r.h <= 0) return;
        for (const SDL_Rect& there : covers)
            if (contains(there, r)) return;
        covers.push_back(r);
    };
    if (c.kind == Kind::rect) {
        if (c.rect.width <= 0 || c.rect.height <= 0) return;
        // The very rectangle SdlRenderer::fillRect asks for, in the whole
        // pixels SDL's software renderer fills of it (it cuts the fractions
        // off each of x, y, width and height).
        const Vec2 topLeft = vp.toPixels({c.rect.x, c.rect.y + c.rect.height});
        const int x = static_cast<int>(topLeft.x), y = static_cast<int>(topLeft.y);
        add({x, y, std::max(static_cast<int>(c.rect.width * vp.scale), 1),
             std::max(static_cast<int>(c.rect.height * vp.scale), 1)});
        return;
    }
    if (!shift || c.style.additive || !isWhite(c.style.color)) return;
    for (const PixelRect& part : c.texture->opaqueParts)
        add({part.x + shift->x, part.y + shift->y, part.width, part.height});
}

// The parts of `r` outside `hole`: at most four.
void subtract(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&r, &hole, &cut)) {
        out.push_back(r);
        return;
    }
    const int right = r.x + r.w, bottom = r.y + r.h;
    const int cutRight = cut.x + cut.w, cutBottom = cut.y + cut.h;
    if (cut.y > r.y) out.push_back({r.x, r.y, r.w, cut.y - r.y});
    if (cutBottom < bottom) out.push_back({r.x, cutBottom, r.w, bottom - cutBottom});
    if (cut.x > r.x) out.push_back({r.x, cut.y, cut.x - r.x, cut.h});
    if (cutRight < right) out.push_back({cutRight, cut.y, right - cutRight, cut.h});
}

std::vector<SDL_Rect> without(const std::vector<SDL_Rect>& pieces, const SDL_Rect& hole) {
    std::vector<SDL_Rect> out;
    for (const SDL_Rect& p : pieces) subtract(p, hole, out);
    return out;
}

// A call over `area` (inside the clip) under `covers`.
PlannedCall piecesOf(const SDL_Rect& area, const std::vector<SDL_Rect>& covers, bool cutsCleanly) {
    std::vector<SDL_Rect> hits;
    for (const SDL_Rect& cover : covers) {
        SDL_Rect hit;
        if (SDL_IntersectRect(&cover, &area, &hit)) hits.push_back(hit);
    }
    if (hits.empty()) return {};
    if (std::any_of(hits.begin(), hits.end(),
                    [&area](const SDL_Rect& h) { return contains(h, area); }))
        return {false, {}};
    std::stable_sort(hits.begin(), hits.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
        return pixelsIn(a) > pixelsIn(b);
    });
    std::vector<SDL_Rect> left{area};
    for (const SDL_Rect& h : hits) {
        left = without(left, h);
        if (left.empty()) return {false, {}};
        if (left.size() > kMostLeftWhileChecking) break;
    }
    if (!cutsCleanly) return {};
    // Cut out the biggest covers while each is worth the pieces it adds.
    std::vector<SDL_Rect> pieces{area};
    for (std::size_t i = 0; i < hits.size() && i < kMostCutsTried; ++i) {
        std::vector<SDL_Rect> next = without(pieces, hits[i]);
        const long saved = pixelsInAll(pieces) - pixelsInAll(next);
        const long added = static_cast<long>(next.size()) - static_cast<long>(pieces.size());
        if (next.size() <= kMostPieces && saved > 0 && saved >= kPiecePixels * std::max(added, 0L))
            pieces = std::move(next);
    }
    if (pieces.size() == 1 && contains(pieces[0], area)) return {};
    return {true, std::move(pieces)};
}

}  // namespace

std::vector<PlannedCall> planVisible(const std::vector<const Call*>& calls, const Viewport& vp,
                                     const SDL_Rect& clip) {
    std::vector<PlannedCall> plan(calls.size());
    std::vector<SDL_Rect> covers;  // what the calls after this one hide
    for (std::size_t i = calls.size(); i-- > 0;) {
        const Call& c = *calls[i];
        // A picture still to be decoded has no size to go by yet: drawn as it comes.
        if (c.texture && !c.texture->isLoaded()) continue;
        const std::optional<SDL_Point> shift = wholePixelShift(c, vp);
        SDL_Rect area = reachOf(c, vp);
        if (shift) {
            const PixelRect& trim = c.texture->trim;
            area = {trim.x + shift->x, trim.y + shift->y, trim.width, trim.height};
        }
        if (!SDL_IntersectRect(&area, &clip, &area)) {
            plan[i].drawn = false;
            continue;
        }
        plan[i] = piecesOf(area, covers, shift || c.kind == Kind::rect);
        addCovers(c, shift, vp, covers);
    }
    return plan;
}

void playVisible(const DrawList& list, SdlRenderer& renderer, const CallFilter& wanted) {
    const bool hide = renderer.isSoftware();
    std::vector<const Call*> calls;
    for (const Call& c : list.calls()) {
        if (!wanted || wanted(c)) {
            if (!hide) DrawList::play(c, renderer);
            calls.push_back(&c);
        }
    }
    if (!hide) return;
    const std::vector<PlannedCall> plan = planVisible(calls, renderer.viewport(), renderer.clip());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (!plan[i].drawn) continue;
        if (plan[i].pieces.empty()) {
            DrawList::play(*calls[i], renderer);
            continue;
        }
        for (const SDL_Rect& piece : plan[i].pieces) {
            renderer.clipTo(&piece);
            DrawList::play(*calls[i], renderer);
        }
        renderer.clipTo(nullptr);
    }
}

}  // namespace engine::sdl
