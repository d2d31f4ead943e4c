#pragma once
// What lies under the pictures that change while a scene rests (a tool
// pulsing, a button sliding, a customer blinking), kept from the frame that
// drew it. The next frames copy it back and draw only the changing picture
// and whatever lies over it, instead of the background and every picture
// under it again, frame after frame.
//
// Kept pixels are put back only while every call under the changing one
// that reaches them is the very call that drew them, so the window shows
// the pixels a whole frame would.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

class BelowCache {
public:
    BelowCache(SDL_Renderer* sdl, SdlRenderer& renderer) : sdl_(sdl), renderer_(renderer) {}

    // Draws `part` of the frame `now` (`before`: the frame on the screen) on
    // `surface`, the software renderer's window surface that `sdl` draws on,
    // and returns the rectangle drawn: `part`, or a larger one
    // around it when what lies under it is kept anew.
    SDL_Rect drawPart(const SDL_Rect& part, const std::vector<DrawList::Call>& now,
                      const std::vector<DrawList::Call>& before, SDL_Surface* surface,
                      int outputWidth, int outputHeight, Vec2 designSize);
    // The output changed size, or its pixels were lost: nothing kept holds.
    void clear() { kept_.clear(); }
    std::size_t keptCount() const { return kept_.size(); }

private:
    struct Kept {
        SDL_Rect area{};         // output pixels, inside the design area
        std::size_t below = 0;   // the calls under this index that reach `area`...
        std::vector<DrawList::Call> calls;  // ...are these
        std::vector<uint8_t> pixels;        // area.h rows of area.w pixels
        std::uint64_t used = 0;
    };

    Kept* keptFor(const SDL_Rect& clip, const std::vector<DrawList::Call>& now,
                  const Viewport& vp);
    // Where to keep what lies under `part`: a little room round it to move
    // and grow in (and the room kept for it `before`), where that does not
    // cost much more than the part.
    SDL_Rect roomAround(const SDL_Rect& part, const SDL_Rect& before,
                        const std::vector<DrawList::Call>& now, const Viewport& vp,
                        int outputWidth, int outputHeight) const;
    void play(const std::vector<DrawList::Call>& calls, std::size_t from, std::size_t to,
              const SDL_Rect& area, const Viewport& vp);
    Kept& slot(const SDL_Rect& part, std::size_t below);

    SDL_Renderer* sdl_;
    SdlRenderer& renderer_;
    std::vector<Kept> kept_;
    std::uint64_t clock_ = 0;
};

}  // namespace engine::sdl
