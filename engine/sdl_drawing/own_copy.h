#pragma once
// A software renderer's picture copies drawn by our own loops (own_blits.h)
// straight into the surface it draws on: SDL's copy of a blended picture
// makes, for a scaled or turned one, a scratch picture or two per call and
// then blends them in, and it blends a tint of its own very slowly. The
// result is the one SDL_RenderCopyF and SDL_RenderCopyExF give for a
// picture blended by its alpha with the tint already in its pixels, byte
// for byte where the tint is applied before any smoothing (an unscaled,
// unturned copy), within the tint's rounding otherwise. What our loops do
// not cover (another pixel layout, quarter turns, a scaled copy without a
// tint, which SDL's smoothing draws faster) is left to SDL.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl_drawing/own_blits.h"

namespace engine::sdl {

class OwnCopies {
public:
    // Draws `texture` (whole, a streaming texture, blended by its alpha
    // whatever SDL was told) to `dst` on `target`, the surface `renderer`
    // draws on, with `tint` multiplied in, as SDL_RenderCopyF would draw it;
    // false when it is left to SDL (nothing is drawn).
    bool copy(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture,
              const SDL_FRect& dst, const blits::Tint& tint = {});
    // The same for SDL_RenderCopyExF, `centre` relative to `dst`.
    bool copyEx(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture,
                const SDL_FRect& dst, double degrees, SDL_FPoint centre, SDL_RendererFlip flip,
                const blits::Tint& tint = {});

private:
    // A picture scaled to the size it was turned at, and the pixels it was
    // scaled from: turned again at that size from the same pixels (compared
    // in full), it is not scaled anew.
    struct Sized {
        std::vector<uint32_t> source, pixels;
        int sourceW = 0, sourceH = 0, w = 0, h = 0;
        uint64_t lastUse = 0;

        bool from(const uint32_t* px, int pw, int ph, std::ptrdiff_t pitch, int toW, int toH) const;
    };
    // The scaled pixels of `px` at toW x toH, kept or made anew in the
    // slot used longest ago.
    const uint32_t* sizedFor(const uint32_t* px, int pw, int ph, std::ptrdiff_t pitch, int toW,
                             int toH);

    // A few, since a screen turns a few pictures each frame (a slot holds
    // two copies of a picture).
    static constexpr std::size_t kSizedSlots = 4;
    Sized sized_[kSizedSlots];
    uint64_t uses_ = 0;
};

}  // namespace engine::sdl
