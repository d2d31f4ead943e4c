#pragma once
// A software SDL renderer over an offscreen surface: the headless driver's
// shots and the tools' measurements are drawn on it with the window's own
// drawing code.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

// A software SDL renderer over an offscreen surface.
class OffscreenTarget {
public:
    // Drawing faults go to `log` (none: not reported).
    static std::unique_ptr<OffscreenTarget> create(int width, int height, LogSink log = {});
    virtual ~OffscreenTarget() = default;
    virtual SdlRenderer& renderer() = 0;
    // Finishes the frame's drawing (SDL may hold draw calls back until then).
    virtual void present() = 0;
    // Whole or not at all (see png_file.h); false with the reason in `error`.
    virtual bool savePng(const std::string& path, std::string& error) = 0;
    virtual uint32_t pixel(int x, int y) const = 0;  // RGBA8888, from the top-left
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace engine::sdl
