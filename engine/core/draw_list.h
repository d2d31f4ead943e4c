#pragma once
// A frame's drawing as data: the calls the engine made, recorded, compared
// with another frame's and played into a real renderer. A window that
// shows the same picture as last time need not draw or present it again.

#include <vector>

#include "engine/backend/renderer.h"

namespace engine {

class DrawList final : public Renderer {
public:
    // `preparer` makes the backend's copies when the engine asks ahead
    // (those are not part of the picture, so they happen at once).
    explicit DrawList(Renderer* preparer = nullptr) : preparer_(preparer) {}

    void clear() { calls_.clear(); }
    bool empty() const { return calls_.empty(); }
    void drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) override;
    void drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                   const DrawStyle& style) override;
    void fillRect(const Rect& designRect, Color3 color, uint8_t opacity) override;
    std::size_t prepare(Texture& texture) override;

    void playInto(Renderer& renderer) const;
    // The same calls with the same pictures, in the same order.
    bool operator==(const DrawList& other) const { return calls_ == other.calls_; }
    void swap(DrawList& other) { calls_.swap(other.calls_); }

    enum class Kind : uint8_t { texture, point, rect };
    struct Call {
        Kind kind = Kind::rect;
        Texture* texture = nullptr;
        // What the picture is: a texture let go and another made in its
        // place would not share its size, trim and bytes too.
        int width = 0, height = 0;
        PixelRect trim;
        std::size_t bytes = 0;
        Affine toDesign;  // texture
        Vec2 centre;      // point
        float size = 0, degrees = 0;
        Rect rect;  // rect
        DrawStyle style;
        bool operator==(const Call& o) const;
    };
    const std::vector<Call>& calls() const { return calls_; }
    static void play(const Call& call, Renderer& renderer);
    // Where a call draws, in design points (y up): the box around it.
    static Rect boundsOf(const Call& call);

private:
    static Call pictureCall(Kind kind, Texture& texture, const DrawStyle& style);

    Renderer* preparer_;
    std::vector<Call> calls_;
};

}  // namespace engine
