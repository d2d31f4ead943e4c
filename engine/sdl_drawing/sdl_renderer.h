#pragma once
// Drawing with an SDL renderer, shared by the window driver and the headless
// driver's offscreen shots (offscreen_target.h), so a shot looks like the
// window. Design points are mapped with the show-all policy: uniform scale,
// letter-boxed, nothing drawn outside the design area.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/renderer.h"
#include "engine/sdl_drawing/own_copy.h"

namespace engine::sdl {

// Where the design area sits on an output of a given pixel size.
struct Viewport {
    float scale = 1;
    float offsetX = 0;  // left edge of the design area, in output pixels
    float offsetY = 0;  // top edge
    Vec2 designSize;

    static Viewport showAll(int outputWidth, int outputHeight, Vec2 designSize);
    Vec2 toDesign(float pixelX, float pixelY) const;  // output pixel -> design point (not clamped)
    Vec2 toPixels(Vec2 design) const;                 // design point -> output pixel
};

// Design points to output pixels, composed after `toDesign`: what a
// picture's own coordinates (y up) become on the output.
Affine pixelsFrom(const Viewport& viewport, const Affine& toDesign);

// What the frames drew since the last reset: the draw calls that reach the
// design area, and their destination areas in output pixels clipped to it
// (the benchmark's overdraw figure).
struct DrawCounts {
    std::uint64_t calls = 0;
    std::uint64_t pixels = 0;
};

// The renderer's copies of pictures since it was made, by what each was
// made for, one count a picture's copy however many pieces it has. `again`
// counts those made for a picture that had such a copy already: a copy
// that lasts is made once.
struct CopyCounts {
    std::uint64_t pictures = 0;   // a picture's own copy, for drawing it
    std::uint64_t tinted = 0;     // with a tint or an opacity multiplied in
    std::uint64_t turning = 0;    // in one piece, for turning it
    std::uint64_t particles = 0;  // for drawing it as particles
    std::uint64_t again = 0;
    std::uint64_t total() const { return pictures + tinted + turning + particles; }
};

// Where a drawing fault (a picture SDL cannot take) is reported: the engine's
// log, handed down by the backend that owns the renderer.
using LogSink = std::function<void(const std::string&)>;

class SdlRenderer : public Renderer {
public:
    // The SDL renderer is not owned; drawing faults go to `log` (none: not reported).
    explicit SdlRenderer(SDL_Renderer* renderer, LogSink log = {});
    ~SdlRenderer() override;

    // Clears the whole output to black and sets up the viewport and the clip
    // to the design area for this frame; with `only`, clears and clips to
    // that part of it (the rest keeps what was drawn before), or only clips
    // when `clearPart` is false (its pixels are put back by other means).
    void beginFrame(int outputWidth, int outputHeight, Vec2 designSize,
                    const SDL_Rect* only = nullptr, bool clearPart = true);
    bool isSoftware() const { return software_; }
    // Narrows this frame's clip to `piece` (output pixels) until called
    // again; null gives back the frame's own clip.
    void clipTo(const SDL_Rect* piece);
    const Viewport& viewport() const { return viewport_; }
    // Where this frame draws now: the design area, or the part of it asked
    // for, narrowed by clipTo.
    const SDL_Rect& clip() const { return clip_; }
    const DrawCounts& counts() const { return counts_; }
    void resetCounts() { counts_ = {}; }
    const CopyCounts& copies() const { return copies_; }
    // The surface an offscreen software renderer draws on (a window's is
    // found by itself), so translucent fills can blend into it directly.
    void drawsOn(SDL_Surface* surface) { offscreen_ = surface; }

    void drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) override;
    void drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                   const DrawStyle& style) override;
    void fillRect(const Rect& designRect, Color3 color, uint8_t opacity) override;
    std::size_t prepare(Texture& texture) override;

    struct Copies;  // the renderer's textures made from one picture

private:
    Copies* copiesOf(Texture& texture);
    enum class CopyKind : uint8_t { pictures, tinted, turning, particles };
    void uploadBands(const Texture& texture, std::vector<SDL_Texture*>& out, SDL_ScaleMode mode,
                     Color3 color, uint8_t opacity, bool replace);
    // Counts a copy of `kind` made for the picture `c` holds.
    void counted(Copies& c, CopyKind kind);
    // Draws every band of `texture` mapped by `toPixels` (picture pixels, y
    // up, to output pixels).
    // `whole`, when given, lends a turned picture its one-piece copy (software).
    void drawBands(const Texture& texture, const std::vector<SDL_Texture*>& bands,
                   const Affine& toPixels, Copies* whole = nullptr);
    // Software: the trim rectangle in one texture with a transparent pixel all
    // round, for turning: bands turned one by one leave hairline seams
    // between them, and a turned edge blends into the clear border.
    SDL_Texture* turnedCopy(const Texture& texture, Copies& c);
    // A one-colour picture as fills (software); false when it must be drawn.
    bool fillBands(const Texture& texture, const Affine& toPixels, const DrawStyle& style);
    void shade(const SDL_FRect& area, Color3 color, uint8_t opacity);
    // Counts what a call draws in the design area; false when it draws nothing.
    bool count(const SDL_FRect& drawn);
    // The surface our own copies draw on; null when SDL draws them all.
    SDL_Surface* ownTarget();
    SDL_TextureAccess uploadAccess() const;

    SDL_Renderer* renderer_;
    LogSink log_;
    // The software renderer blends a tint or an opacity of its own very
    // slowly, and its plain blend fast: it gets copies with the tint already
    // multiplied in, and one picture per band.
    bool software_ = false;
    bool ownBlits_ = false;  // software: our own loops draw what they can
    OwnCopies own_;
    Viewport viewport_;
    SDL_Rect clip_{};
    SDL_Rect frameClip_{};
    DrawCounts counts_;
    CopyCounts copies_;
    std::vector<uint32_t> scratch_;
    SDL_Surface* offscreen_ = nullptr;
    SDL_Texture* shade_ = nullptr;  // software: what a translucent fill gives, copied back
    int shadeWidth_ = 0;
    int shadeHeight_ = 0;
    // The copies this renderer made; they are destroyed with it (destroy the
    // SdlRenderer before its SDL_Renderer), so a texture kept in the cache
    // never points into a renderer that is gone.
    std::vector<std::weak_ptr<Copies>> made_;
};

}  // namespace engine::sdl
