#pragma once
// The window's frames: each one recorded first, and drawn and presented
// only when it differs from the one on the screen, and on a software
// renderer only the part of it that changed. A scene at rest (a customer
// between blinks, a tool pulsing at home) then costs almost nothing.

#include <SDL.h>

#include <functional>

#include "engine/backend/core.h"
#include "engine/core/draw_list.h"
#include "engine/sdl/below_cache.h"
#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

class Backdrop;

class Presenter {
public:
    Presenter(SDL_Renderer* sdl, SdlRenderer& renderer);
    // What a whole frame draws in the letter-box bars (none: black).
    void showInBars(Backdrop* backdrop) { backdrop_ = backdrop; }

    // Draws the core's frame on an output of that many pixels and presents
    // it, unless it is the picture presented last and `mustDraw` is false.
    // `beforePresent` runs on the drawn frame (a screenshot reads it).
    // Returns whether it presented.
    bool frame(EngineCore& core, int outputWidth, int outputHeight, bool mustDraw,
               const std::function<void()>& beforePresent);
    // The window lost its picture (exposed again, resized): draw the next.
    void invalidate() { onScreen_ = false; }
    // How many parts' undersides are kept (for tests).
    std::size_t keptBelow() const { return below_.keptCount(); }

private:
    SDL_Renderer* sdl_;
    SdlRenderer& renderer_;
    bool partial_;  // a software renderer draws only the part that changed,
                    // over what lay under a changing picture, kept
    BelowCache below_;
    DrawList frame_;
    DrawList shown_;
    bool onScreen_ = false;
    int width_ = 0, height_ = 0;
    Backdrop* backdrop_ = nullptr;
};

}  // namespace engine::sdl
