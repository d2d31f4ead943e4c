#pragma once
// A generated picture as the tests look at it: RGBA bytes read with SDL, in
// the game's picture coordinates (origin bottom left, y up).

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace art_test {

inline const std::filesystem::path kAssets = BARBERSHOP_TEST_ASSETS;

// Where the picture of that name is read: another version of the pictures
// where it has it (BARBERSHOP_TEST_PICTURES: the web's palette pictures),
// else the built assets.
inline std::filesystem::path picturePath(const std::string& name) {
    static const char* const other = std::getenv("BARBERSHOP_TEST_PICTURES");
    if (other && std::filesystem::exists(std::filesystem::path(other) / name))
        return std::filesystem::path(other) / name;
    return kAssets / name;
}

class Picture {
public:
    explicit Picture(const std::filesystem::path& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        hasAlphaChannel_ = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format);
        SDL_FreeSurface(loaded);
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    bool hasAlphaChannel() const { return hasAlphaChannel_; }
    // Red, green, blue and alpha (0..255); all 0 outside the picture.
    std::array<int, 4> rgba(int x, int y) const {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
        const auto* px = static_cast<const Uint8*>(surface_->pixels) +
                         (height() - 1 - y) * surface_->pitch + x * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    int alpha(int x, int y) const { return rgba(x, y)[3]; }
    // How light the pixel's colour is, 0..255.
    double lightness(int x, int y) const {
        const auto c = rgba(x, y);
        return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    }
    bool opaque(int x, int y) const { return alpha(x, y) > 128; }
    // Share of the rectangle's pixels (inside the picture or not) that are opaque.
    double covered(int x0, int y0, int x1, int y1) const {
        long all = 0, hit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) hit += opaque(x, y);
        return all ? static_cast<double>(hit) / static_cast<double>(all) : 0;
    }
    std::string pixels() const {
        const auto* p = static_cast<const char*>(surface_->pixels);
        return std::string(
            p, p + static_cast<size_t>(surface_->pitch) * static_cast<size_t>(height()));
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
    bool hasAlphaChannel_ = false;
};

// The picture of that name (see picturePath), read once.
inline const Picture& picture(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Picture>> cache;
    auto& slot = cache[name];
    if (!slot) slot = std::make_unique<Picture>(picturePath(name));
    return *slot;
}

}  // namespace art_test
