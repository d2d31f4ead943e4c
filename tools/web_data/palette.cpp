/*
 * Turns a PNG into a smaller palette PNG when the difference stays within the limits of palette.h.
 * The picture is decoded to RGBA once; then, for each quality in rising order, it is quantised,
 * expanded back to RGBA and compared with the original. Only a version that passes the comparison
 * is encoded, and it must also come out smaller. Small owning types release the objects of the two
 * C libraries on every way out, exceptions included.
 */
#include "tools/web_data/palette.h"

#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace web_data {
namespace {

// Owns libpng's simplified-API state. The version has to be set before the first call, and
// png_image_free releases whatever a read broken off halfway still holds.
struct Png {
    png_image image{};
    Png() { image.version = PNG_IMAGE_VERSION; }
    ~Png() { png_image_free(&image); }
};

// The freeing function is part of the type, so the unique_ptr needs no stored function pointer and
// cannot be given the wrong one.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
using Attr = std::unique_ptr<liq_attr, Deleter<liq_attr, liq_attr_destroy>>;
using Image = std::unique_ptr<liq_image, Deleter<liq_image, liq_image_destroy>>;
using Result = std::unique_ptr<liq_result, Deleter<liq_result, liq_result_destroy>>;

// Tried in turn: the first that looks the same is kept.
constexpr int kQualities[] = {80, 90, 98};
// The floor given to the quantiser: if 256 colours cannot reach it, quantising fails instead of
// returning a poor picture.
constexpr int kLeastQuality = 50;

struct Quantised {
    std::vector<png_byte> colormap;  // RGBA, one entry a colour
    std::vector<png_byte> indices;   // one a pixel
    int colours = 0;
};

// At most 256 colours, aiming at `quality` (of 100); false when the
// quantiser cannot come near it.
bool quantise(const Pixels& pixels, int quality, Quantised& out) {
    // The owners are destroyed in reverse order: result, image, then attributes. The image refers
    // to the pixels without copying them, so they must outlive it. Colours are appended to `out`,
    // which therefore has to arrive empty.
    Attr attr(liq_attr_create());
    liq_set_speed(attr.get(), 3);
    liq_set_quality(attr.get(), kLeastQuality, quality);
    Image image(
        liq_image_create_rgba(attr.get(), pixels.rgba.data(), pixels.width, pixels.height, 0));
    liq_result* made = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &made) != LIQ_OK) return false;
    Result result(made);
    // Half dithering: gradients keep their smoothness, flat colours stay
    // flat (and small).
    liq_set_dithering_level(result.get(), 0.5f);
    // Widened before multiplying, so that the product is not computed in int.
    out.indices.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(),
                                 out.indices.size()) != LIQ_OK)
        return false;
    // Read after remapping, because remapping may still refine the palette; taken earlier, the
    // colours might not match the indices.
    const liq_palette* palette = liq_get_palette(result.get());
    out.colours = static_cast<int>(palette->count);
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color c = palette->entries[i];
        out.colormap.insert(out.colormap.end(), {c.r, c.g, c.b, c.a});
    }
    return true;
}

Pixels expand(const Quantised& q, int width, int height) {
    Pixels out{width, height, {}};
    out.rgba.reserve(q.indices.size() * 4);
    for (const png_byte index : q.indices) {
        // Each colour takes four bytes, so index 5 starts at byte 20.
        const auto at = q.colormap.begin() + 4 * index;
        out.rgba.insert(out.rgba.end(), at, at + 4);
    }
    return out;
}

std::string encodeColormapped(const Quantised& q, int width, int height) {
    Png png;
    png.image.width = static_cast<png_uint_32>(width);
    png.image.height = static_cast<png_uint_32>(height);
    png.image.format = PNG_FORMAT_RGBA_COLORMAP;
    png.image.colormap_entries = static_cast<png_uint_32>(q.colours);
    png_alloc_size_t size = 0;
    // This first call has no buffer and only finds the size needed; the second writes into a
    // buffer of that size and sets `size` to the bytes really used.
    if (!png_image_write_get_memory_size(png.image, size, 0, q.indices.data(), 0,
                                         q.colormap.data()))
        throw std::runtime_error(std::string("cannot write a palette PNG: ") + png.image.message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, q.indices.data(), 0,
                                   q.colormap.data()))
        throw std::runtime_error(std::string("cannot write a palette PNG: ") + png.image.message);
    bytes.resize(size);
    return bytes;
}

}  // namespace

Pixels decodePng(const std::string& bytes) {
    Png png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        throw std::runtime_error(std::string("not a PNG: ") + png.image.message);
    // The format is chosen between the two reads: the first has filled in the width and height
    // from the header, and both PNG_IMAGE_SIZE and the final read depend on the format.
    png.image.format = PNG_FORMAT_RGBA;
    Pixels out{static_cast<int>(png.image.width), static_cast<int>(png.image.height), {}};
    out.rgba.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, out.rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot decode the PNG: ") + png.image.message);
    return out;
}

Difference compare(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        throw std::runtime_error("pictures of different sizes");
    double sum = 0;
    std::size_t visible = 0;
    const std::size_t count = a.rgba.size() / 4;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        // Colours are multiplied by their opacity, so two fully transparent pixels are equal
        // whatever colour they hold. With both alphas at 128, reds of 200 and 100 differ by 12800
        // / 255, or 50, which is above kVisibleStep and makes the pixel visible.
        const int alphaA = a.rgba[i + 3];
        const int alphaB = b.rgba[i + 3];
        int most = std::abs(alphaA - alphaB);
        sum += most;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(a.rgba[i + c] * alphaA - b.rgba[i + c] * alphaB) / 255;
            sum += d;
            most = std::max(most, d);
        }
        if (most > kVisibleStep) ++visible;
    }
    // An empty picture has no difference, and returning here avoids dividing by zero.
    if (count == 0) return {};
    return {sum / (4.0 * 255.0 * static_cast<double>(count)),
            static_cast<double>(visible) / static_cast<double>(count)};
}

PaletteResult paletteVersion(const std::string& png) {
    const Pixels original = decodePng(png);
    // The answer if no quality succeeds. Its reason stands only while every attempt fails to
    // quantise; once one has been compared, that attempt's difference and reason take its place.
    PaletteResult kept{png, false, {}, "more colours than a palette holds"};
    for (const int quality : kQualities) {
        Quantised q;
        if (!quantise(original, quality, q)) continue;
        const Difference difference = compare(original, expand(q, original.width, original.height));
        // Exceeding either limit is enough to move on. If quality 80 gives a mean of 0.006 it is
        // rejected, and 90 is accepted with a mean of 0.004 and 0.001 of the pixels visibly off.
        if (difference.mean > kMostMean || difference.visible > kMostVisible) {
            kept = {png, false, difference, "it would look different"};
            continue;
        }
        std::string bytes = encodeColormapped(q, original.width, original.height);
        // Ends the search at once: this quality already looks right, so no higher one is tried for
        // size.
        if (bytes.size() >= png.size()) return {png, false, difference, "no smaller"};
        return {std::move(bytes), true, difference, {}, quality};
    }
    return kept;
}

}  // namespace web_data
