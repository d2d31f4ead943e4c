#include "engine/pictures/picture_formats.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/pictures/picture_load.h"

namespace engine {
namespace {

enum class Format { png, jpeg, other };

struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwDeleter>;

Format formatOf(SDL_RWops* rw) {
    std::uint8_t magic[8] = {};
    const std::size_t got = SDL_RWread(rw, magic, 1, sizeof magic);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 8 && std::equal(magic, magic + 8, kPng)) return Format::png;
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return Format::jpeg;
    return Format::other;
}

}  // namespace

SDL_Surface* loadPngOrJpeg(const std::string& path, std::string& error) {
    RwPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    const Format format = formatOf(rw.get());
    if (format == Format::other) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    const PictureHeader header = readPictureHeader(path);
    if (header.kind != PictureHeader::sized) {
        error = header.kind == PictureHeader::unreadable ? header.error
                                                         : "no picture size in its header";
        return nullptr;
    }
    if (!pictureSizeInRange(header.width, header.height, error)) return nullptr;
    SDL_Surface* surface =
        format == Format::png ? IMG_LoadPNG_RW(rw.get()) : IMG_LoadJPG_RW(rw.get());
    if (surface == nullptr) {
        error = IMG_GetError();
        if (error.empty()) error = "the picture cannot be decoded";
    }
    return surface;
}

}  // namespace engine
