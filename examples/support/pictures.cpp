/*
 * Paints the pictures pixel by pixel into an SDL surface, saves them as PNG, and manages the
 * temporary folder that holds them.
 */
#include "examples/support/pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <system_error>

namespace examples {

PictureFolder::PictureFolder(const std::string& stem) {
    std::error_code ec;
    // The process id keeps two running copies of one example out of each other's folder.
    path_ = std::filesystem::temp_directory_path(ec) /
            (stem + "-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(path_, ec);
}

PictureFolder::~PictureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool writePicture(const std::string& path, int width, int height,
                  const std::function<uint32_t(int x, int y)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, which counts bytes and may exceed width * 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) row[x] = colour(x, y);
    }
    const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return saved;
}

uint32_t disc(int x, int y, float cx, float cy, float r, uint32_t colour) {
    // Measures from the pixel's centre: with cx 60, pixels 59 and 60 both lie 0.5 away, so the
    // disc comes out symmetrical.
    const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
    return dx * dx + dy * dy <= r * r ? colour : rgba(0, 0, 0, 0);
}

}  // namespace examples
