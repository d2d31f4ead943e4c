#pragma once
// A software renderer's picture copies drawn by our own loops (own_blits.h)
// straight into the surface it draws on: SDL's copy of a blended picture
// makes, for a scaled or turned one, a scratch picture or two per call and
// then blends them in. The result is the one SDL_RenderCopyF and
// SDL_RenderCopyExF give, byte for byte; what our loops do not cover (a tint
// SDL applies, another blend mode or pixel layout, quarter turns, a scaled
// copy that is not turned) is left to SDL, and so is everything when
// "own-blits" is switched off.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdl {

// Whether pictures for the software renderer are made so our loops can read
// them (streaming textures): false with "own-blits" switched off.
bool ownBlitsWanted();

class OwnCopies {
public:
    // Draws `texture` (whole) to `dst` on `target`, the surface `renderer`
    // draws on, as SDL_RenderCopyF would; false when it is left to SDL
    // (nothing is drawn).
    bool copy(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture,
              const SDL_FRect& dst);
    // The same for SDL_RenderCopyExF, `centre` relative to `dst`.
    bool copyEx(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture,
                const SDL_FRect& dst, double degrees, SDL_FPoint centre, SDL_RendererFlip flip);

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
