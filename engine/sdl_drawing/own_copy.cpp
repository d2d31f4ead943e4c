#include "engine/sdl_drawing/own_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

namespace {

struct Source {
    const uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    std::ptrdiff_t pitch = 0;
};

// A texture locked for reading while this lives (a streaming texture of
// the software renderer is its pixels as they are).
class Readable {
public:
    explicit Readable(SDL_Texture* t) : texture_(t) {
        Uint32 format = 0;
        int access = 0;
        if (SDL_QueryTexture(t, &format, &access, &source.w, &source.h) != 0) return;
        if (format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING) return;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_GetTextureScaleMode(t, &scale);
        smooth = scale != SDL_ScaleModeNearest;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return;
        locked_ = true;
        source.pixels = static_cast<const uint32_t*>(pixels);
        source.pitch = pitch / 4;
    }
    ~Readable() {
        if (locked_) SDL_UnlockTexture(texture_);
    }
    Readable(const Readable&) = delete;
    Readable& operator=(const Readable&) = delete;
    bool ok() const { return locked_ && source.w > 0 && source.h > 0; }

    Source source;
    bool smooth = false;

private:
    SDL_Texture* texture_;
    bool locked_ = false;
};

// The surface as SDL's software renderer draws on it: its clip is the
// renderer's clip within the viewport within the surface.
struct Target {
    uint32_t* pixels = nullptr;
    std::ptrdiff_t pitch = 0;
    int w = 0, h = 0;
    SDL_Rect clip{};
    SDL_Rect viewport{};

    uint32_t* at(int x, int y) const { return pixels + y * pitch + x; }
};

bool targetOf(SDL_Renderer* renderer, SDL_Surface* s, Target& t) {
    if (!s || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->format->Rmask != 0xFF0000 ||
        s->format->Gmask != 0xFF00 || s->format->Bmask != 0xFF)
        return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_RenderGetViewport(renderer, &t.viewport);
    if (sx != 1 || sy != 1 || t.viewport.x != 0 || t.viewport.y != 0) return false;
    t.clip = t.viewport;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer, &c);
        SDL_IntersectRect(&t.viewport, &c, &t.clip);
    }
    const SDL_Rect whole{0, 0, s->w, s->h};
    SDL_IntersectRect(&t.clip, &whole, &t.clip);
    t.pixels = static_cast<uint32_t*>(s->pixels);
    t.pitch = s->pitch / 4;
    t.w = s->w;
    t.h = s->h;
    return true;
}

// An unscaled copy of a `w` x `h` picture to `at`, cut to the clip as SDL
// cuts it: the part of the picture drawn and where it lands.
struct Cut {
    blits::Area from;
    SDL_Rect to{};
};

bool cut(int w, int h, SDL_Rect at, const SDL_Rect& clip, Cut& c) {
    int srcx = 0, srcy = 0;
    int dx = clip.x - at.x;
    if (dx > 0) w -= dx, at.x += dx, srcx += dx;
    dx = at.x + w - clip.x - clip.w;
    if (dx > 0) w -= dx;
    int dy = clip.y - at.y;
    if (dy > 0) h -= dy, at.y += dy, srcy += dy;
    dy = at.y + h - clip.y - clip.h;
    if (dy > 0) h -= dy;
    if (w <= 0 || h <= 0) return false;
    c.from = {srcx, srcy, w, h};
    c.to = {at.x, at.y, w, h};
    return true;
}

constexpr int kMaxScaled = 65535;  // SDL refuses to scale past this

// SDL cuts a scaled copy that lies within the surface to the clip by
// scaling the part of the picture that lands inside, rounded to whole
// pixels, to the part of the output it lands on (`part`, `to`); false when
// nothing lands.
bool cutScaled(const SDL_Rect& at, int w, int h, const SDL_Rect& clip, SDL_Rect& part,
               SDL_Rect& to) {
    const double scaleX = static_cast<double>(at.w) / w, scaleY = static_cast<double>(at.h) / h;
    double src[4] = {0, 0, static_cast<double>(w), static_cast<double>(h)};
    double dst[4] = {static_cast<double>(at.x - clip.x), static_cast<double>(at.y - clip.y), 0, 0};
    dst[2] = dst[0] + at.w, dst[3] = dst[1] + at.h;
    const double scale[2] = {scaleX, scaleY},
                 size[2] = {static_cast<double>(clip.w), static_cast<double>(clip.h)};
    for (int axis = 0; axis < 2; ++axis) {
        if (dst[axis] < 0) src[axis] -= dst[axis] / scale[axis], dst[axis] = 0;
        if (dst[axis + 2] > size[axis])
            src[axis + 2] -= (dst[axis + 2] - size[axis]) / scale[axis], dst[axis + 2] = size[axis];
    }
    part = {static_cast<int>(std::round(src[0])), static_cast<int>(std::round(src[1])),
            static_cast<int>(std::round(src[2] - src[0])),
            static_cast<int>(std::round(src[3] - src[1]))};
    to = {static_cast<int>(std::round(dst[0] + clip.x)),
          static_cast<int>(std::round(dst[1] + clip.y)),
          static_cast<int>(std::round(dst[2] - dst[0])),
          static_cast<int>(std::round(dst[3] - dst[1]))};
    const SDL_Rect whole{0, 0, w, h};
    SDL_IntersectRect(&whole, &part, &part);
    SDL_IntersectRect(&clip, &to, &to);
    return to.w > 0 && to.h > 0 && part.w > 0 && part.h > 0;
}

// An untinted scaled copy is SDL's: its smoothing runs on several pixels at
// once and beats ours, which only pays where it saves a scratch picture. A
// tinted one is ours (SDL would blend its tint slowly, with other rounding),
// cut as SDL cuts one, so it lands where the same picture untinted does.
bool scaledCopy(SDL_Renderer* renderer, const Target& target, const Readable& picture, SDL_Rect at,
                const blits::Tint& tint) {
    if (tint.none() || !picture.smooth) return false;
    at.w = std::max(at.w, 1), at.h = std::max(at.h, 1);  // as SDL places it
    if (at.w > kMaxScaled || at.h > kMaxScaled) return false;
    SDL_RenderFlush(renderer);
    const Source& s = picture.source;
    // Reaching past the surface, SDL scales the whole picture, then cuts.
    if (at.x < 0 || at.y < 0 || at.x + at.w > target.w || at.y + at.h > target.h) {
        Cut c;
        if (cut(at.w, at.h, at, target.clip, c))
            blits::stretchAndBlend(s.pixels, s.w, s.h, s.pitch, at.w, at.h, c.from,
                                   target.at(c.to.x, c.to.y), target.pitch, tint);
        return true;
    }
    SDL_Rect part, to;
    if (cutScaled(at, s.w, s.h, target.clip, part, to))
        blits::stretchAndBlend(s.pixels + part.y * s.pitch + part.x, part.w, part.h, s.pitch, to.w,
                               to.h, {0, 0, to.w, to.h}, target.at(to.x, to.y), target.pitch, tint);
    return true;
}

}  // namespace

bool OwnCopies::copy(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* texture,
                     const SDL_FRect& dst, const blits::Tint& tint) {
    Target target;
    if (!targetOf(renderer, surface, target)) return false;
    Readable picture(texture);
    if (!picture.ok()) return false;
    const Source& s = picture.source;
    const SDL_FRect shown{0, 0, static_cast<float>(target.viewport.w),
                          static_cast<float>(target.viewport.h)};
    if (!SDL_HasIntersectionF(&dst, &shown)) return true;
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    if (SDL_RectEmpty(&target.clip)) return true;
    if (at.w != s.w || at.h != s.h) return scaledCopy(renderer, target, picture, at, tint);
    SDL_RenderFlush(renderer);  // what was drawn before lands first
    Cut c;
    if (cut(s.w, s.h, at, target.clip, c))
        blits::blend(s.pixels + c.from.y * s.pitch + c.from.x, s.pitch, target.at(c.to.x, c.to.y),
                     target.pitch, c.from.w, c.from.h, tint);
    return true;
}

namespace {

// The box a `w` x `h` picture turned by `degrees` about `centre` fills, and
// the turn in SDL's fixed point, worked out as SDL's turning does.
blits::Turn turnOf(int w, int h, double degrees, SDL_FPoint centre, SDL_Rect& box) {
    const double rad = degrees * (M_PI / 180.0);
    const double sinA = std::sin(rad), cosA = std::cos(rad);
    const double cx = centre.x, cy = centre.y;
    double xs[4], ys[4];
    const double corners[4][2] = {{0.5, 0.5}, {w - 0.5, 0.5}, {0.5, h - 0.5}, {w - 0.5, h - 0.5}};
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0] - cx, y = corners[i][1] - cy;
        xs[i] = cosA * x - sinA * y + cx;
        ys[i] = sinA * x + cosA * y + cy;
    }
    const int minX =
        static_cast<int>(std::floor(std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]))));
    const int maxX =
        static_cast<int>(std::ceil(std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]))));
    const int minY =
        static_cast<int>(std::floor(std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))));
    const int maxY =
        static_cast<int>(std::ceil(std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))));
    box = {minX, minY, maxX - minX, maxY - minY};
    blits::Turn t;
    t.sin16 = static_cast<int>(-sinA * 65536.0);
    t.cos16 = static_cast<int>(cosA * 65536.0);
    t.centreX = cx;
    t.centreY = cy;
    t.boxX = minX;
    t.boxY = minY;
    return t;
}

bool quarterTurn(double degrees) {
    return static_cast<double>(static_cast<int>(degrees / 90)) == degrees / 90;
}

}  // namespace

bool OwnCopies::Sized::from(const uint32_t* px, int pw, int ph, std::ptrdiff_t pitch, int toW,
                            int toH) const {
    if (pw != sourceW || ph != sourceH || toW != w || toH != h) return false;
    for (int y = 0; y < ph; ++y) {
        if (std::memcmp(source.data() + static_cast<std::ptrdiff_t>(y) * pw, px + y * pitch,
                        static_cast<std::size_t>(pw) * 4) != 0)
            return false;
    }
    return true;
}

const uint32_t* OwnCopies::sizedFor(const uint32_t* px, int pw, int ph, std::ptrdiff_t pitch,
                                    int toW, int toH) {
    Sized* slot = &sized_[0];
    for (Sized& s : sized_) {
        if (s.from(px, pw, ph, pitch, toW, toH)) {
            s.lastUse = ++uses_;
            return s.pixels.data();
        }
        if (s.lastUse < slot->lastUse) slot = &s;
    }
    slot->source.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
    for (int y = 0; y < ph; ++y)
        std::memcpy(slot->source.data() + static_cast<std::ptrdiff_t>(y) * pw, px + y * pitch,
                    static_cast<std::size_t>(pw) * 4);
    slot->sourceW = pw, slot->sourceH = ph, slot->w = toW, slot->h = toH;
    slot->pixels.resize(static_cast<std::size_t>(toW) * static_cast<std::size_t>(toH));
    blits::stretchLinear(px, pw, ph, pitch, toW, toH, {0, 0, toW, toH}, slot->pixels.data(), toW);
    slot->lastUse = ++uses_;
    return slot->pixels.data();
}

bool OwnCopies::copyEx(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* texture,
                       const SDL_FRect& dst, double degrees, SDL_FPoint centre,
                       SDL_RendererFlip flip, const blits::Tint& tint) {
    if (flip == SDL_FLIP_NONE &&
        static_cast<double>(static_cast<int>(degrees / 360)) == degrees / 360)
        return copy(renderer, surface, texture, dst, tint);
    if (quarterTurn(degrees)) return false;  // SDL turns those by another loop
    Target target;
    if (!targetOf(renderer, surface, target)) return false;
    Readable picture(texture);
    if (!picture.ok() || !picture.smooth) return false;
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    if (at.w <= 0 || at.h <= 0 || at.w > kMaxScaled || at.h > kMaxScaled) return false;
    if (SDL_RectEmpty(&target.clip)) return true;
    Source s = picture.source;
    SDL_RenderFlush(renderer);
    // SDL scales the picture to the drawn size first, then turns that.
    if (at.w != s.w || at.h != s.h)
        s = {sizedFor(s.pixels, s.w, s.h, s.pitch, at.w, at.h), at.w, at.h, at.w};
    SDL_Rect box;
    blits::Turn turn = turnOf(s.w, s.h, degrees, centre, box);
    turn.flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
    turn.flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    Cut c;
    if (box.w <= 0 || box.h <= 0 ||
        !cut(box.w, box.h, {at.x + box.x, at.y + box.y, box.w, box.h}, target.clip, c))
        return true;
    blits::turnAndBlend(s.pixels, s.w, s.h, s.pitch, turn, c.from, target.at(c.to.x, c.to.y),
                        target.pitch, tint);
    return true;
}

}  // namespace engine::sdl
