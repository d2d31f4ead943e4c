#pragma once
// What a backend's renderer does for the engine. All coordinates are design
// points; the renderer maps them onto its output (show-all: uniform scale,
// letter-boxed, nothing drawn outside the design area).

#include <cstddef>

#include "engine/geometry.h"
#include "engine/pictures/texture.h"

namespace engine {

struct DrawStyle {
    Color3 color;  // multiplies the picture
    uint8_t opacity = 255;
    bool additive = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the trimmed part of `texture`; `toDesign` maps the picture's own
    // coordinates (origin bottom left of its logical size, y up) to design
    // points. Empty textures draw nothing.
    virtual void drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) = 0;
    // Draws the texture's full picture into a square of `size` points centred
    // on `centre`, rotated clockwise by `degrees` (particles).
    virtual void drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                           const DrawStyle& style) = 0;
    virtual void fillRect(const Rect& designRect, Color3 color, uint8_t opacity) = 0;
    // Makes the backend's copy of a loaded picture ahead of its first draw
    // (the engine does this during a hand-over's fade, a little each frame).
    // Returns the bytes copied; 0 when there was nothing to do.
    virtual std::size_t prepare(Texture&) { return 0; }
};

}  // namespace engine
