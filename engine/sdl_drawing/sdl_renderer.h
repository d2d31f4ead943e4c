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

#include "engine/backend/renderer.h"
#include "engine/geometry.h"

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
    std::uint64_t turning = 0;    // in one piece, for turning it
    std::uint64_t particles = 0;  // for drawing it as particles
    std::uint64_t again = 0;
    std::uint64_t total() const { return pictures + turning + particles; }
};

// Where a drawing fault (a picture SDL cannot take) is reported: the engine's
// log, handed down by the backend that owns the renderer.
using LogSink = std::function<void(const std::string&)>;

// The Renderer for an SDL renderer. SDL's GPU renderers draw a picture
// from one texture with its tint as colour and alpha modulation; its
// software renderer is drawn on by our own loops (software_renderer.cpp),
// which take the tint into their blending.
class SdlRenderer : public Renderer {
public:
    // The drawing for `renderer` (not owned; destroy this first). A software
    // renderer over an offscreen surface is told it (`surface`), a window's
    // is found by itself. Drawing faults go to `log` (none: not reported).
    static std::unique_ptr<SdlRenderer> create(SDL_Renderer* renderer, LogSink log = {},
                                               SDL_Surface* surface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the whole output to black and sets up the viewport and the clip
    // to the design area for this frame; with `only`, clears and clips to
    // that part of it (the rest keeps what was drawn before), or only clips
    // when `clearPart` is false (its pixels are put back by other means).
    void beginFrame(int outputWidth, int outputHeight, Vec2 designSize,
                    const SDL_Rect* only = nullptr, bool clearPart = true);
    // A software renderer keeps the last frame's pixels, so a frame can be
    // drawn in part, and draws each pixel once at a cost.
    virtual bool isSoftware() const = 0;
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

    void drawTexture(Texture& texture, const Affine& toDesign, const DrawStyle& style) final;
    void drawPoint(Texture& texture, Vec2 centre, float size, float degrees,
                   const DrawStyle& style) final;
    void fillRect(const Rect& designRect, Color3 color, uint8_t opacity) final;
    std::size_t prepare(Texture& texture) final;

    struct Copies;  // the renderer's textures made from one picture
    enum class CopyKind : uint8_t { pictures, turning, particles };

protected:
    SdlRenderer(SDL_Renderer* renderer, LogSink log);

    // What each kind of drawing does. `toPixels` maps picture pixels (y up)
    // to output pixels; the picture is loaded and holds pixels.
    virtual void drawPicture(Texture& texture, const Affine& toPixels, const DrawStyle& style) = 0;
    // The picture's whole square as a particle.
    virtual void drawParticle(Texture& texture, const Affine& toPixels, const DrawStyle& style) = 0;
    // A translucent fill of `area` (output pixels, counted already).
    virtual void shade(const SDL_FRect& area, Color3 color, uint8_t opacity);
    // The textures a picture (not of one colour) is drawn from: one per
    // band, or one of its trim rectangle.
    virtual void makeBands(const Texture& texture, Copies& c) = 0;
    // How the textures are made: streaming ones can be read where SDL keeps them.
    virtual SDL_TextureAccess access() const = 0;

    // The picture's copies, made on its first draw; null when SDL cannot take it.
    Copies* copiesOf(Texture& texture);
    // Counts a copy of `kind` made for the picture `c` holds.
    void counted(Copies& c, CopyKind kind);
    // A texture of `w` x `h` ARGB pixels; null when SDL cannot make it.
    SDL_Texture* makeTexture(const uint32_t* pixels, int w, int h, SDL_ScaleMode mode);
    // `count` of the picture's pixels from `first` on, as the renderer takes them.
    static void readArgb(const Texture& texture, std::size_t first, std::size_t count,
                         uint32_t* to);
    // Counts what a call draws in the design area; false when it draws nothing.
    bool count(const SDL_FRect& drawn);
    // Hands one piece to SDL: a plain copy, or turned about its centre.
    void sdlCopy(SDL_Texture* texture, const SDL_FRect& dst, double degrees, SDL_RendererFlip flip,
                 bool turned);

    SDL_Renderer* renderer_;
    std::vector<uint32_t> scratch_;

private:
    LogSink log_;
    Viewport viewport_;
    SDL_Rect clip_{};
    SDL_Rect frameClip_{};
    DrawCounts counts_;
    CopyCounts copies_;
    // The copies this renderer made; they are destroyed with it (destroy the
    // SdlRenderer before its SDL_Renderer), so a texture kept in the cache
    // never points into a renderer that is gone.
    std::vector<std::weak_ptr<Copies>> made_;
};

}  // namespace engine::sdl
