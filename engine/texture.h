#pragma once
// A picture as the engine keeps it: its logical size (what content sizes and
// hit rectangles are computed from) and only the rectangle of its
// non-transparent pixels, which is all that is stored and drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PixelRect {
    int x = 0;  // from the picture's left edge
    int y = 0;  // from the picture's top edge (as stored in the file)
    int width = 0;
    int height = 0;
};

class Texture {
public:
    std::string file;          // the name it was loaded by
    int width = 0;             // logical size of the picture, in pixels
    int height = 0;
    PixelRect trim;            // the part that holds non-transparent pixels
    bool opaque = false;       // every pixel fully opaque (drawn without blending)
    std::vector<uint32_t> pixels;  // trim.width * trim.height, RGBA8888 (R in the high byte)

    bool empty() const { return trim.width <= 0 || trim.height <= 0; }
    std::size_t bytes() const { return pixels.size() * sizeof(uint32_t); }

    // A backend's own copy (a GPU or renderer texture), made on first draw.
    std::shared_ptr<void> backendHandle;
};

}  // namespace engine
