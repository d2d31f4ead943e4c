#pragma once
// The frame loop of the game's window, one frame at a time, as the window
// session drives it.

#include <SDL.h>

#include <memory>

#include "engine/sdl/sdl_engine.h"

namespace engine::sdl {

class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // One frame: its events, the step and the drawing. False once the game
    // has ended or the window was closed.
    virtual bool step() = 0;
    // The blocking loop's pause between frames.
    virtual void waitForNextFrame() = 0;
    virtual void backKey() = 0;
    // Hands the engine's recorded calls to options.onEvent.
    virtual void flushEvents() = 0;
};

std::unique_ptr<FrameLoop> makeWindowLoop(const WindowOptions& options, SDL_Window* window,
                                          SDL_Renderer* renderer, EngineCore& core);

}  // namespace engine::sdl
