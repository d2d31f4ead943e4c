#pragma once
// A renderer that remembers what it was asked to draw.

#include <string>
#include <vector>

#include "engine/backend/renderer.h"

namespace engine_tests {

struct Drawn {
    std::string what;  // "texture", "point" or "rect"
    std::string file;
    engine::Vec2 at;  // texture: design point of the picture's centre; point: centre; rect: origin
    engine::Rect rect;
    uint8_t opacity = 0;
    engine::Color3 color;
};

class RecordingRenderer final : public engine::Renderer {
public:
    void drawTexture(engine::Texture& t, const engine::Affine& toDesign,
                     const engine::DrawStyle& s) override {
        const engine::Vec2 centre =
            toDesign.apply({static_cast<float>(t.width) / 2, static_cast<float>(t.height) / 2});
        drawn.push_back({"texture", t.file, centre, {}, s.opacity, s.color});
    }
    void drawPoint(engine::Texture& t, engine::Vec2 centre, float, float,
                   const engine::DrawStyle& s) override {
        drawn.push_back({"point", t.file, centre, {}, s.opacity, s.color});
    }
    void fillRect(const engine::Rect& r, engine::Color3 c, uint8_t opacity) override {
        drawn.push_back({"rect", {}, {r.x, r.y}, r, opacity, c});
    }

    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& d : drawn) {
            if (d.what == "texture") out.push_back(d.file);
        }
        return out;
    }
    // The opacity of a full-screen black rectangle (a fade), 0 if none.
    int fadeOpacity() const {
        for (const auto& d : drawn) {
            if (d.what == "rect" && d.rect.width == 640 && d.rect.height == 1096) return d.opacity;
        }
        return 0;
    }

    std::vector<Drawn> drawn;
};

}  // namespace engine_tests
