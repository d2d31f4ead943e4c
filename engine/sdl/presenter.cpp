/*
 * Records the core's frame as a draw list and compares it with the list shown last, so an equal
 * frame ends there. A differing one is drawn whole or, on a software renderer, only in the
 * rectangles that changed. The two lists then trade places, which makes this frame the one the
 * next call compares with.
 */
#include "engine/sdl/presenter.h"

#include "engine/core/switches.h"
#include "engine/sdl/backdrop.h"
#include "engine/sdl/changed_area.h"
#include "engine/sdl_drawing/hidden_parts.h"

namespace engine::sdl {

Presenter::Presenter(SDL_Renderer* sdl, SdlRenderer& renderer)
    : sdl_(sdl),
      renderer_(renderer),
      partial_(!isSwitchedOff("changed-part")),
      below_(sdl, renderer),
      frame_(&renderer),
      shown_(&renderer) {}

bool Presenter::frame(EngineCore& core, int outputWidth, int outputHeight, bool mustDraw,
                      const std::function<void()>& beforePresent) {
    frame_.clear();
    core.render(frame_);
    const Vec2 design = core.view().designSize;
    const bool sameOutput = outputWidth == width_ && outputHeight == height_;
    // True only while the window still holds shown_ at this size; skipping and part drawing both
    // rely on those old pixels.
    const bool follows = !mustDraw && onScreen_ && sameOutput;
    if (follows && frame_ == shown_) return false;
    // Only a software renderer keeps the last frame's pixels to draw over.
    SDL_Window* window = renderer_.isSoftware() ? SDL_RenderGetWindow(sdl_) : nullptr;
    Change change;
    if (follows && partial_ && window) {
        change = changeBetween(frame_, shown_, Viewport::showAll(outputWidth, outputHeight, design),
                               outputWidth, outputHeight);
    }
    if (!follows) below_.clear();
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface && surface->format->BytesPerPixel != 4) surface = nullptr;
    if (change.kind == Change::part) {
        for (SDL_Rect& part : change.parts) {
            if (surface) {
                // The rectangle handed back replaces the part, so it is the one sent to the window
                // below.
                part = below_.drawPart(part, frame_.calls(), shown_.calls(), surface, outputWidth,
                                       outputHeight, design);
                continue;
            }
            renderer_.beginFrame(outputWidth, outputHeight, design, &part);
            const Viewport& vp = renderer_.viewport();
            playVisible(frame_, renderer_,
                        [&](const DrawList::Call& call) { return touches(call, vp, part); });
        }
        // SDL may still hold the draw calls in a batch; they must reach the surface before its
        // rectangles are shown.
        SDL_RenderFlush(sdl_);
        SDL_UpdateWindowSurfaceRects(window, change.parts.data(),
                                     static_cast<int>(change.parts.size()));
    } else if (change.kind == Change::whole) {
        renderer_.beginFrame(outputWidth, outputHeight, design);
        if (backdrop_) backdrop_->drawAround(renderer_.clip(), outputWidth, outputHeight);
        playVisible(frame_, renderer_);
        // Runs before presenting, since the drawn pixels can't be relied on afterwards.
        if (beforePresent) beforePresent();
        SDL_RenderPresent(sdl_);
    }
    shown_.swap(frame_);
    onScreen_ = true;
    width_ = outputWidth;
    height_ = outputHeight;
    // Lists can differ without a visible change: then nothing was presented, yet shown_ has moved
    // on.
    return change.kind != Change::nothing;
}

}  // namespace engine::sdl
