#pragma once
// The examples draw their own pictures at start-up, into a folder of their
// own that goes when the program ends, so nothing binary is kept with the
// sources. This is only a painting helper: nothing in it uses the engine.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace examples {

// A fresh folder under the system's temporary folder, removed with this.
class PictureFolder {
public:
    explicit PictureFolder(const std::string& stem);
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A picture of `width` x `height` pixels, `colour(x, y)` (RGBA, y from the
// top) for each pixel, saved as PNG; false when it cannot be written.
bool writePicture(const std::string& path, int width, int height,
                  const std::function<uint32_t(int x, int y)>& colour);

// Colours as RGBA for writePicture.
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
}

// The colour of a disc of radius `r` centred on (cx, cy), or clear outside it.
uint32_t disc(int x, int y, float cx, float cy, float r, uint32_t colour);

}  // namespace examples
