#include "engine/sdl/presenter.h"

#include "engine/switches.h"

namespace engine::sdl {

Presenter::Presenter(SDL_Renderer* sdl, SdlRenderer& renderer)
    : sdl_(sdl),
      renderer_(renderer),
      skipSame_(!isSwitchedOff("same-frame")),
      frame_(&renderer),
      shown_(&renderer) {}

bool Presenter::frame(EngineCore& core, int outputWidth, int outputHeight, bool mustDraw,
                      const std::function<void()>& beforePresent) {
    frame_.clear();
    core.render(frame_);
    const bool sameOutput = outputWidth == width_ && outputHeight == height_;
    if (skipSame_ && !mustDraw && onScreen_ && sameOutput && frame_ == shown_) return false;
    renderer_.beginFrame(outputWidth, outputHeight, core.view().designSize);
    frame_.playInto(renderer_);
    if (beforePresent) beforePresent();
    SDL_RenderPresent(sdl_);
    shown_.swap(frame_);
    onScreen_ = true;
    width_ = outputWidth;
    height_ = outputHeight;
    return true;
}

}  // namespace engine::sdl
