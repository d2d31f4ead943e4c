#pragma once
// A picture as the engine keeps it: its logical size (what content sizes and
// hit rectangles are computed from) and only its non-transparent pixels,
// which is all that is stored and drawn. A game never sees this: the
// interface only names Texture (engine/services.h), and a sprite tells its
// size.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/pictures/pixel_store.h"

namespace engine {

struct PixelRect {
    int x = 0;  // from the picture's left edge
    int y = 0;  // from the picture's top edge (as stored in the file)
    int width = 0;
    int height = 0;
};

class PictureLoad;       // engine internal: a decode waiting or under way
class RendererCopy;      // a backend's copy of the pixels
class TextureInternals;  // the engine's and its backends' way to the private part

class Texture {
public:
    std::string file;  // the name it was loaded by
    int width = 0;     // logical size of the picture, in pixels
    int height = 0;
    PixelRect trim;  // the part that holds non-transparent pixels
    // A tall picture whose shape narrows and widens (a person) is kept as
    // horizontal bands, each trimmed to its own visible columns, so far
    // fewer pixels are stored and drawn than its bounding rectangle holds.
    // Empty means one band: the whole trim rectangle.
    std::vector<PixelRect> bands;
    // Every pixel of the trim rectangle fully opaque: drawn without
    // blending, and kept without alpha.
    bool opaque = false;
    // Every visible pixel has one colour (a dimming layer): only that pixel
    // is kept, and the bands are drawn as fills of it.
    bool uniform = false;
    // A few rectangles (like `trim`) of fully opaque pixels, biggest first:
    // what the picture hides of whatever is drawn below it.
    std::vector<PixelRect> opaqueParts;
    // Each band's rows in turn; with one band that is trim.width *
    // trim.height pixels; one pixel when `uniform`.
    PixelStore pixels;

    bool empty() const { return trim.width <= 0 || trim.height <= 0; }
    std::size_t bytes() const { return pixels.bytes(); }

    // The bands to draw: `bands`, or the trim rectangle alone.
    std::span<const PixelRect> drawnBands() const {
        if (!bands.empty()) return bands;
        return {&trim, empty() ? 0u : 1u};
    }

    // Pictures are decoded when first needed: until then only the logical
    // size is known and the texture is empty. load() finishes the decode
    // (waiting for a loader thread that has it in hand); a file found broken
    // then is logged and stays empty. Drawing loads by itself. Without
    // loader threads (a browser) it never waits: a picture not decoded yet
    // stays unloaded and is decoded first.
    void load();
    bool isLoaded() const { return pending_ == nullptr; }
    // Loaded, or its decode is done (well or not): load() then waits for
    // nothing.
    bool isDecoded() const;
    // load() if a loader thread has decoded the picture well already; never
    // waits (and never reports a fault: that waits for load()). True when
    // the texture is loaded.
    bool loadIfReady();

private:
    friend class TextureInternals;
    // A renderer's own copy (GPU or renderer textures), made on first draw.
    std::shared_ptr<RendererCopy> rendererCopy_;
    // The decode still to be collected; null once loaded.
    std::shared_ptr<PictureLoad> pending_;
};

}  // namespace engine
