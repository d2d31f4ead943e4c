#include "engine/pictures/picture_formats.h"

#include <SDL_image.h>
#if !defined(__EMSCRIPTEN__)
#include <png.h>
#endif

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

#if !defined(__EMSCRIPTEN__)
// PNG through libpng itself rather than SDL_image, which leaves libpng to
// print its complaints ("libpng error: ...") on stderr: here they come back
// as the reason the picture cannot be loaded, which the engine reports in
// its own words. The transformations are SDL_image's, so a picture decodes
// to the same pixels; a browser's build decodes with SDL_image's own
// stb_image, which prints nothing.

void readFromRw(png_structp png, png_bytep into, png_size_t size) {
    auto* rw = static_cast<SDL_RWops*>(png_get_io_ptr(png));
    if (SDL_RWread(rw, into, 1, size) != size) png_error(png, "the file ends inside the picture");
}

[[noreturn]] void failWith(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// A picture that decodes is shown; a remark on the way is no news.
void ignoreWarning(png_structp, png_const_charp) {}

// RGBA bytes, whatever the file's colour type and depth.
void expandToRgba(png_structp png, png_infop info) {
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);  // palette to RGB, grey to 8 bits, transparency to alpha
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha
    png_read_update_info(png, info);
}

SDL_Surface* decodePng(SDL_RWops* rw, std::string& error) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, failWith, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return nullptr;
    }
    SDL_Surface* volatile surface = nullptr;  // set after the jump point, read after a jump
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    png_set_read_fn(png, rw, readFromRw);
    expandToRgba(png, info);
    const int passes = png_set_interlace_handling(png);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) png_error(png, SDL_GetError());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y)
            png_read_row(png, static_cast<png_bytep>(surface->pixels) + y * surface->pitch,
                         nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return surface;
}
#else
SDL_Surface* decodePng(SDL_RWops* rw, std::string&) { return IMG_LoadPNG_RW(rw); }
#endif

}  // namespace

SDL_Surface* loadPngOrJpeg(const std::string& path, std::string& error) {
    const DecodeTimer timer;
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
        format == Format::png ? decodePng(rw.get(), error) : IMG_LoadJPG_RW(rw.get());
    if (surface == nullptr && error.empty()) error = IMG_GetError();
    if (surface == nullptr && error.empty()) error = "the picture cannot be decoded";
    return surface;
}

}  // namespace engine
