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
    // Whether sized_ is the picture `pixels` scaled to toW x toH.
    bool sizedFrom(const uint32_t* pixels, int w, int h, std::ptrdiff_t pitch, int toW,
                   int toH) const;

    std::vector<uint32_t> sized_;  // the last turned picture at the size it was turned at
    std::vector<uint32_t> sizedSource_;  // and the pixels it was scaled from
    int sizedSourceW_ = 0, sizedSourceH_ = 0, sizedW_ = 0, sizedH_ = 0;
};

}  // namespace engine::sdl
