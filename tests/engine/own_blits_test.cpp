// The software renderer's picture copies drawn by our own loops give the
// bytes SDL's own copy gives: each case is drawn by SDL on one surface and
// by our loops on a twin, and the two surfaces must match byte for byte
// (when our loops leave a case to SDL, SDL draws it on the twin too). A
// tint taken into our blending gives what SDL gives for a copy with the
// tint multiplied into its pixels: the same bytes unscaled, and within the
// tint's rounding where the picture is smoothed first.

#include "engine/sdl_drawing/own_blits.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sdl_drawing/own_copy.h"
#include "engine/sdl_drawing/pixel_math.h"

namespace engine_tests {
namespace {

constexpr int kWidth = 97, kHeight = 83;

// A surface with a software renderer and a picture made for it.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;

    // The picture with `tint` multiplied into its pixels, as the renderer
    // once copied a tinted picture.
    Canvas(Uint32 format, int pictureW, int pictureH, const engine::sdl::blits::Tint& tint = {}) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        renderer = SDL_CreateSoftwareRenderer(surface);
        auto* px = static_cast<uint32_t*>(surface->pixels);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                px[y * surface->pitch / 4 + x] =
                    static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
        // Runs of one alpha, so clear and opaque stretches occur too.
        constexpr std::array<uint32_t, 5> alphas{0, 1, 128, 254, 255};
        std::vector<uint32_t> pixels(static_cast<std::size_t>(pictureW) * pictureH);
        for (int y = 0; y < pictureH; ++y)
            for (int x = 0; x < pictureW; ++x)
                pixels[static_cast<std::size_t>(y * pictureW + x)] =
                    alphas[static_cast<std::size_t>((x / 5 + y / 2) % 5)] << 24 |
                    static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                    static_cast<uint32_t>((x * 5 + y * 23) & 0xFF) << 8 |
                    static_cast<uint32_t>((x * y + 7) & 0xFF);
        engine::pixels::tint(pixels.data(), pixels.size(), {tint.r, tint.g, tint.b}, tint.a);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    pictureW, pictureH);
        SDL_UpdateTexture(picture, nullptr, pixels.data(), pictureW * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    }
    ~Canvas() {
        SDL_DestroyTexture(picture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::vector<uint8_t> bytes() const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels);
        return {p, p + static_cast<std::ptrdiff_t>(surface->pitch) * surface->h};
    }
};

struct Case {
    const char* name;
    int pictureW, pictureH;
    SDL_FRect dst;
    double degrees;
    SDL_RendererFlip flip;
    SDL_Rect clip;  // w 0: no clip
};

constexpr auto kBothWays = static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);

const Case kCases[] = {
    {"unscaled inside", 30, 20, {10, 12, 30, 20}, 0, SDL_FLIP_NONE, {}},
    {"unscaled at fractions", 30, 20, {10.7f, 12.2f, 30, 20}, 0, SDL_FLIP_NONE, {}},
    {"unscaled past the top left", 30, 20, {-11, -7, 30, 20}, 0, SDL_FLIP_NONE, {}},
    {"unscaled past the bottom right", 33, 21, {80, 70, 33, 21}, 0, SDL_FLIP_NONE, {}},
    {"unscaled in a clip", 40, 40, {5, 5, 40, 40}, 0, SDL_FLIP_NONE, {12, 9, 20, 17}},
    {"unscaled outside the clip", 20, 20, {60, 60, 20, 20}, 0, SDL_FLIP_NONE, {0, 0, 30, 30}},
    {"wholly outside", 20, 20, {-40, 10, 20, 20}, 0, SDL_FLIP_NONE, {}},
    {"narrow picture", 1, 9, {3, 4, 1, 9}, 0, SDL_FLIP_NONE, {}},
    {"scaled up", 17, 13, {4, 6, 51, 40}, 0, SDL_FLIP_NONE, {}},
    {"scaled down", 64, 48, {9, 3, 23, 31}, 0, SDL_FLIP_NONE, {}},
    {"scaled in a clip", 17, 13, {4, 6, 61, 47}, 0, SDL_FLIP_NONE, {20, 11, 25, 19}},
    {"scaled past an edge", 17, 13, {-9, 50, 70, 45.5f}, 0, SDL_FLIP_NONE, {}},
    {"scaled past an edge in a clip", 17, 13, {60, -5, 70, 45}, 0, SDL_FLIP_NONE, {2, 3, 80, 50}},
    {"scaled to one row", 20, 9, {5, 5, 44, 1}, 0, SDL_FLIP_NONE, {}},
    {"scaled from one pixel", 1, 1, {5, 5, 14, 9}, 0, SDL_FLIP_NONE, {}},
    {"turned a little", 30, 20, {30, 30, 30, 20}, 7.5, SDL_FLIP_NONE, {}},
    {"turned back", 30, 20, {30, 30, 30, 20}, -30, SDL_FLIP_NONE, {}},
    {"turned far", 25, 31, {40, 20, 25, 31}, 200.25, SDL_FLIP_NONE, {}},
    {"turned and mirrored", 30, 20, {30, 30, 30, 20}, 100, SDL_FLIP_VERTICAL, {}},
    {"turned, scaled", 17, 13, {20, 25, 40.6f, 29.9f}, -12, SDL_FLIP_NONE, {}},
    {"turned past an edge", 30, 20, {-10, 70, 30, 20}, 33, SDL_FLIP_HORIZONTAL, {}},
    {"turned in a clip", 40, 30, {20, 20, 40, 30}, 45, SDL_FLIP_NONE, {30, 25, 21, 18}},
    {"turned, mirrored both ways", 30, 20, {30, 30, 30, 20}, 2.3, kBothWays, {}},
    {"turned, scaled, mirrored", 17, 13, {20, 25, 40.6f, 29.9f}, 7, SDL_FLIP_HORIZONTAL, {}},
    {"nearly a quarter turn", 30, 20, {30, 30, 30, 20}, 89.99, SDL_FLIP_NONE, {}},
    {"just past three quarters", 30, 20, {30, 30, 30, 20}, 270.01, SDL_FLIP_VERTICAL, {}},
    {"turned, one pixel wide", 1, 9, {30, 30, 1, 9}, 30, SDL_FLIP_NONE, {}},
    {"mirrored only", 30, 20, {30, 30, 30, 20}, 0, SDL_FLIP_VERTICAL, {}},
    {"a quarter turn", 30, 20, {30, 30, 30, 20}, 90, SDL_FLIP_NONE, {}},
    {"a whole turn", 30, 20, {30, 30, 30, 20}, 360, SDL_FLIP_NONE, {}},
};

bool turned(const Case& c) { return c.degrees != 0 || c.flip != SDL_FLIP_NONE; }

void drawWithSdl(Canvas& canvas, const Case& c) {
    const SDL_FPoint centre{c.dst.w / 2, c.dst.h / 2};
    if (turned(c))
        SDL_RenderCopyExF(canvas.renderer, canvas.picture, nullptr, &c.dst, c.degrees, &centre,
                          c.flip);
    else
        SDL_RenderCopyF(canvas.renderer, canvas.picture, nullptr, &c.dst);
    SDL_RenderFlush(canvas.renderer);
}

TEST(OwnBlitsTest, CopiesGiveTheBytesSdlGives) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " on " + SDL_GetPixelFormatName(format));
            Canvas bySdl(format, c.pictureW, c.pictureH), ours(format, c.pictureW, c.pictureH);
            for (Canvas* canvas : {&bySdl, &ours})
                SDL_RenderSetClipRect(canvas->renderer, c.clip.w ? &c.clip : nullptr);
            drawWithSdl(bySdl, c);
            engine::sdl::OwnCopies own;
            const SDL_FPoint centre{c.dst.w / 2, c.dst.h / 2};
            const bool drawn = turned(c)
                                   ? own.copyEx(ours.renderer, ours.surface, ours.picture, c.dst,
                                                c.degrees, centre, c.flip)
                                   : own.copy(ours.renderer, ours.surface, ours.picture, c.dst);
            if (!drawn) drawWithSdl(ours, c);
            // Quarter turns and unturned scaled copies are SDL's to draw.
            const bool scaledOnly = !turned(c) && (c.dst.w != static_cast<float>(c.pictureW) ||
                                                   c.dst.h != static_cast<float>(c.pictureH));
            const std::string name = c.name;
            EXPECT_EQ(drawn, name != "mirrored only" && name != "a quarter turn" &&
                                 (!scaledOnly || name == "wholly outside"));
            EXPECT_TRUE(bySdl.bytes() == ours.bytes());
        }
    }
}

// Every alpha, over shades that run through every byte value, blended by
// SDL's own blit and by our loop: the widths leave a tail of 0 to 3 pixels
// after the runs our loop takes four at a time, and the rows land at every
// offset from a 16-byte boundary of the surface. Tinted, SDL blits the
// picture with the tint multiplied in first.
TEST(OwnBlitsTest, BlendingEveryAlphaGivesTheBytesSdlGives) {
    const engine::sdl::blits::Tint tints[] = {
        {}, {10, 200, 77, 3}, {128, 128, 128, 255}, {255, 250, 1, 200}};
    for (int w : {256, 257, 258, 259, 3}) {
        for (const engine::sdl::blits::Tint& tint : tints) {
            SCOPED_TRACE(std::to_string(w) + " wide, tint " + std::to_string(tint.r) + "," +
                         std::to_string(tint.a));
            constexpr int h = 64;
            SDL_Surface* picture =
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* bySdl =
                SDL_CreateRGBSurfaceWithFormat(0, w + 3, h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* ours =
                SDL_CreateRGBSurfaceWithFormat(0, w + 3, h, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < h; ++y) {
                auto* from = static_cast<uint32_t*>(picture->pixels) + y * picture->pitch / 4;
                auto* to = static_cast<uint32_t*>(bySdl->pixels) + y * bySdl->pitch / 4;
                for (int x = 0; x < w; ++x)
                    from[x] = static_cast<uint32_t>((x + y) & 0xFF) << 24 |
                              static_cast<uint32_t>((x * 7 + y * 4) * 0x010305 & 0xFFFFFF);
                for (int x = 0; x < w + 3; ++x)
                    to[x] = static_cast<uint32_t>((x * 3 + y * 4 + 1) * 0x01030507u);
            }
            std::memcpy(ours->pixels, bySdl->pixels, static_cast<std::size_t>(bySdl->pitch) * h);
            SDL_Surface* tinted = SDL_DuplicateSurface(picture);
            for (int y = 0; y < h; ++y)
                engine::pixels::tint(static_cast<uint32_t*>(tinted->pixels) + y * tinted->pitch / 4,
                                     static_cast<std::size_t>(w), {tint.r, tint.g, tint.b}, tint.a);
            SDL_SetSurfaceBlendMode(tinted, SDL_BLENDMODE_BLEND);
            for (int y = 0; y < h; ++y) {
                // Row y lands y % 4 pixels in, as a picture at any x would.
                SDL_Rect row{0, y, w, 1}, at{y % 4, y, w, 1};
                SDL_BlitSurface(tinted, &row, bySdl, &at);
                engine::sdl::blits::blend(
                    static_cast<const uint32_t*>(picture->pixels) + y * picture->pitch / 4, 0,
                    static_cast<uint32_t*>(ours->pixels) + y * ours->pitch / 4 + y % 4, 0, w, 1,
                    tint);
            }
            EXPECT_EQ(0, std::memcmp(bySdl->pixels, ours->pixels,
                                     static_cast<std::size_t>(ours->pitch) * h));
            for (SDL_Surface* s : {picture, tinted, bySdl, ours}) SDL_FreeSurface(s);
        }
    }
}

// A picture turned again at a size it was turned at before reuses its
// scaled pixels only while they are the same: changed in between, it is
// scaled anew; and sizes go on coming back after more sizes than are kept.
TEST(OwnBlitsTest, ATurnedPictureChangedInBetweenIsScaledAnew) {
    struct Round {
        float w, h;
        bool change;  // the picture's pixels changed before this round
    };
    const Round rounds[] = {{40.6f, 29.9f, false}, {36, 25, false}, {40.6f, 29.9f, false},
                            {36, 25, false},       {36, 25, true},  {40.6f, 29.9f, false},
                            {30, 20, false},       {31, 21, false}, {32, 22, false},
                            {33, 23, false},       {34, 24, false}, {36, 25, false},
                            {40.6f, 29.9f, true}};
    Canvas bySdl(SDL_PIXELFORMAT_ARGB8888, 17, 13), ours(SDL_PIXELFORMAT_ARGB8888, 17, 13);
    engine::sdl::OwnCopies own;
    std::vector<uint32_t> changed(17 * 13, 0xC0FF2010u);
    for (std::size_t i = 0; i < std::size(rounds); ++i) {
        SCOPED_TRACE(i);
        const Round& r = rounds[i];
        if (r.change) {
            changed[i] ^= 0x00404040u;
            for (Canvas* canvas : {&bySdl, &ours})
                SDL_UpdateTexture(canvas->picture, nullptr, changed.data(), 17 * 4);
        }
        const Case c{"turned, scaled", 17, 13, {20, 25, r.w, r.h}, -12, SDL_FLIP_NONE, {}};
        const SDL_FPoint centre{c.dst.w / 2, c.dst.h / 2};
        drawWithSdl(bySdl, c);
        EXPECT_TRUE(own.copyEx(ours.renderer, ours.surface, ours.picture, c.dst, c.degrees, centre,
                               c.flip));
        EXPECT_TRUE(bySdl.bytes() == ours.bytes());
    }
}

// What our loops cannot draw is left to SDL, untouched: a picture scaled
// without smoothing (turned or scaled), one whose pixels cannot be read where
// SDL keeps them, and a scaled copy with no tint, which SDL smooths faster.
TEST(OwnBlitsTest, NearestStaticOrPlainScaledPicturesAreLeftToSdl) {
    const SDL_FRect dst{5, 5, 40, 30};
    const engine::sdl::blits::Tint grey{128, 128, 128, 255};
    Canvas canvas(SDL_PIXELFORMAT_ARGB8888, 20, 15);
    const auto before = canvas.bytes();
    engine::sdl::OwnCopies own;
    EXPECT_FALSE(own.copy(canvas.renderer, canvas.surface, canvas.picture, dst));
    SDL_SetTextureScaleMode(canvas.picture, SDL_ScaleModeNearest);
    EXPECT_FALSE(own.copy(canvas.renderer, canvas.surface, canvas.picture, dst, grey));
    EXPECT_FALSE(own.copyEx(canvas.renderer, canvas.surface, canvas.picture, dst, 20, {20, 15},
                            SDL_FLIP_NONE));
    SDL_Texture* still = SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, 20, 15);
    EXPECT_FALSE(own.copy(canvas.renderer, canvas.surface, still, {1, 1, 20, 15}));
    SDL_DestroyTexture(still);
    EXPECT_TRUE(before == canvas.bytes());
}

// Every case tinted in our loops against SDL drawing a copy with the tint
// already in its pixels. Unscaled and unturned the tint meets each pixel
// before it is blended either way: the same bytes. Smoothed or turned, our
// loops tint the mixed pixel, the copy mixed tinted ones: each channel is
// rounded down at another step, a unit apart, and a unit of alpha moves
// what was there by one more.
TEST(OwnBlitsTest, ATintInTheBlendGivesWhatATintedCopyGives) {
    const engine::sdl::blits::Tint tints[] = {
        {128, 128, 128, 255}, {255, 255, 255, 91}, {10, 200, 77, 3}, {255, 240, 200, 180}};
    int worst = 0;
    std::size_t differing = 0, compared = 0;
    for (const engine::sdl::blits::Tint& tint : tints) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " tinted " + std::to_string(tint.r) + "," +
                         std::to_string(tint.g) + "," + std::to_string(tint.b) + "," +
                         std::to_string(tint.a));
            Canvas copy(SDL_PIXELFORMAT_ARGB8888, c.pictureW, c.pictureH, tint),
                ours(SDL_PIXELFORMAT_ARGB8888, c.pictureW, c.pictureH);
            for (Canvas* canvas : {&copy, &ours})
                SDL_RenderSetClipRect(canvas->renderer, c.clip.w ? &c.clip : nullptr);
            drawWithSdl(copy, c);
            engine::sdl::OwnCopies own;
            const SDL_FPoint centre{c.dst.w / 2, c.dst.h / 2};
            const bool drawn =
                turned(c) ? own.copyEx(ours.renderer, ours.surface, ours.picture, c.dst, c.degrees,
                                       centre, c.flip, tint)
                          : own.copy(ours.renderer, ours.surface, ours.picture, c.dst, tint);
            const std::string name = c.name;
            // Only the turns SDL draws by another loop are left to it.
            EXPECT_EQ(drawn, name != "mirrored only" && name != "a quarter turn");
            if (!drawn) continue;
            const auto a = copy.bytes(), b = ours.bytes();
            const bool smoothed = turned(c) || c.dst.w != static_cast<float>(c.pictureW) ||
                                  c.dst.h != static_cast<float>(c.pictureH);
            if (!smoothed || name == "a whole turn") {
                EXPECT_TRUE(a == b);
            }
            for (std::size_t i = 0; i < a.size(); i += 4) {
                int most = 0;
                for (std::size_t k = 0; k < 3; ++k)
                    most = std::max(most, std::abs(int{a[i + k]} - int{b[i + k]}));
                worst = std::max(worst, most);
                differing += most > 0;
                ++compared;
            }
        }
    }
    EXPECT_LE(worst, 3);
    std::printf(
        "tint in the blend against a tinted copy: %zu of %zu pixels differ, by at most %d\n",
        differing, compared, worst);
}

}  // namespace
}  // namespace engine_tests
