// The texture cache: pictures decoded once by file name, trimmed to the
// rectangle of their non-transparent pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "engine/internal/services_impl.h"

namespace engine {

namespace {

// Larger pictures are refused rather than risking an absurd allocation from a
// broken or hostile file; the game's largest layer is 640 x 1096.
constexpr int kMaxSide = 8192;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Bounds {
    int minX, minY, maxX, maxY;  // inclusive; minX > maxX when nothing is there
};

const uint32_t* row(const SDL_Surface& s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch);
}

// RGBA8888 keeps alpha in the low byte.
bool isTransparent(uint32_t pixel) { return (pixel & 0xFFu) == 0; }
bool isOpaque(uint32_t pixel) { return (pixel & 0xFFu) == 0xFFu; }

Bounds visibleBounds(const SDL_Surface& s, bool& opaque) {
    Bounds b{s.w, s.h, -1, -1};
    opaque = true;
    for (int y = 0; y < s.h; ++y) {
        const uint32_t* r = row(s, y);
        for (int x = 0; x < s.w; ++x) {
            opaque = opaque && isOpaque(r[x]);
            if (isTransparent(r[x])) continue;
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
    }
    return b;
}

}  // namespace

std::shared_ptr<Texture> decodeTexture(const std::string& path, const std::string& file,
                                       std::string& error) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
        error = "size " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) +
                " is out of range";
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA8888, 0));
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->file = file;
    texture->width = rgba->w;
    texture->height = rgba->h;
    bool opaque = false;
    const Bounds b = visibleBounds(*rgba, opaque);
    texture->opaque = opaque;
    if (b.minX <= b.maxX) {
        texture->trim = {b.minX, b.minY, b.maxX - b.minX + 1, b.maxY - b.minY + 1};
        texture->pixels.reserve(static_cast<std::size_t>(texture->trim.width) *
                                texture->trim.height);
        for (int y = b.minY; y <= b.maxY; ++y) {
            const uint32_t* r = row(*rgba, y);
            texture->pixels.insert(texture->pixels.end(), r + b.minX, r + b.maxX + 1);
        }
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return texture;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    std::string error;
    auto texture = file.empty() ? nullptr : decodeTexture(joinPath(assetsDir_, file), file, error);
    if (!texture) {
        // Cached as empty, so the problem is reported once and the sprite
        // simply shows nothing.
        recorder_.log("cannot load picture " + file + ": " +
                      (file.empty() ? "no file name" : error));
        texture = std::make_shared<Texture>();
        texture->file = file;
    }
    cache_.emplace(file, texture);
    return texture;
}

std::size_t TextureCache::bytesHeld() const {
    std::size_t total = 0;
    for (const auto& [name, texture] : cache_) total += texture->bytes();
    return total;
}

}  // namespace engine
