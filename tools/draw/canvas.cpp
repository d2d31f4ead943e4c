/*
 * Draws with cairo in picture coordinates, where y grows upwards, and saves the result as PNG or
 * JPEG. Canvas and Mask both flip their context when they are built, while their pixel rows stay
 * stored top-down, so code that reads or copies pixels has to turn y back into a row. The path
 * helpers only add to the current path, and the caller then fills, strokes or clips it. Colours
 * are plain values from 0 to 1 that reach cairo through `setColour`.
 */
#include "canvas.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace draw {

namespace {

// Returns -1 for anything that is not a hex digit, which `channel` turns into an error.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads two digits starting at `at`, so "80" gives 128 / 255, about 0.502. The caller must have
// checked that both characters exist.
double channel(std::string_view text, size_t at) {
    int hi = hexDigit(text[at]);
    int lo = hexDigit(text[at + 1]);
    if (hi < 0 || lo < 0) throw std::runtime_error("bad colour '" + std::string(text) + "'");
    return (hi * 16 + lo) / 255.0;
}

void writeJpeg(cairo_surface_t* surface, const std::filesystem::path& path) {
    // Finishes pending drawing, so that the pixel data read below is complete.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path.string());

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    // Component count and colour space must be set before jpeg_set_defaults, which derives its
    // settings from the colour space.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.write_JFIF_header = TRUE;
    jpeg_start_compress(&info, TRUE);

    // Cairo keeps premultiplied 0xAARRGGBB words; anything not opaque is
    // laid over white so a stray transparent pixel never turns black.
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        const auto* px =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[x];
            const unsigned a = p >> 24;
            // Colours are premultiplied, so no channel exceeds alpha and the sum stays within 255.
            // Half-transparent red with a = 128 and r = 128 becomes 128 + 127 = 255 for red and
            // 127 for green and blue.
            const unsigned white = 255 - a;
            row[x * 3 + 0] = static_cast<unsigned char>(((p >> 16) & 0xff) + white);
            row[x * 3 + 1] = static_cast<unsigned char>(((p >> 8) & 0xff) + white);
            row[x * 3 + 2] = static_cast<unsigned char>((p & 0xff) + white);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out the remaining data, so it has to run before `file` closes on return.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

}  // namespace

Rgba parseColour(std::string_view text) {
    // Accepts #rrggbb and #rrggbbaa only. Checking the length first keeps the reads in `channel`
    // inside the text.
    if (text.size() != 7 && text.size() != 9)
        throw std::runtime_error("bad colour '" + std::string(text) + "'");
    if (text[0] != '#') throw std::runtime_error("bad colour '" + std::string(text) + "'");
    Rgba c{channel(text, 1), channel(text, 3), channel(text, 5), 1.0};
    if (text.size() == 9) c.a = channel(text, 7);
    return c;
}

// Up to 1 the factor scales towards black; above 1 the excess blends towards white. With 1.45 a
// channel of 0.4 becomes 0.4 + 0.6 * 0.45 = 0.67, and from 2 on the result is white.
Rgba shade(Rgba c, double factor) {
    if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    const double t = std::min(1.0, factor - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range go past them.
Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba withAlpha(Rgba c, double a) {
    c.a = a;
    return c;
}

void setColour(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Picture coordinates: y grows upwards from the bottom edge.
    cairo_translate(cr_, 0, height);
    // Together with the translation this maps y to height - y, so 0 is the bottom edge.
    cairo_scale(cr_, 1, -1);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Takes picture coordinates: in a canvas 100 high, y = 0 reads stored row 99. Points outside count
// as fully transparent.
int Canvas::alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) +
        static_cast<ptrdiff_t>(height_ - 1 - y) * cairo_image_surface_get_stride(surface_);
    return static_cast<int>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

double Canvas::opaqueShare(int x0, int y0, int x1, int y1) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    long all = 0, hit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            // Pixels off the canvas still count in `all`, so an opaque box hanging half outside
            // gives 0.5.
            if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
            const auto* row = reinterpret_cast<const uint32_t*>(
                data + static_cast<ptrdiff_t>(height_ - 1 - y) * stride);
            hit += (row[x] >> 24) > 128;
        }
    return all ? static_cast<double>(hit) / static_cast<double>(all) : 0;
}

void Canvas::clear() {
    // Saving keeps the CLEAR operator from staying on for later drawing.
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::paint(const Canvas& other, double x, double y, double scale, double alpha) {
    cairo_save(cr_);
    // Undo the flip for the source, whose rows are stored top-down.
    cairo_translate(cr_, x, y + other.height() * scale);
    cairo_scale(cr_, scale, -scale);
    cairo_set_source_surface(cr_, other.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void Canvas::write(const std::filesystem::path& path) const {
    // Exactly ".jpg" selects JPEG, which loses transparency; any other extension gets PNG data.
    if (path.extension() == ".jpg") {
        writeJpeg(surface_, path);
        return;
    }
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
}

// Runs `shape` once, at construction. The surface stores alpha alone, so the colours used in
// `shape` make no difference.
Mask::Mask(int width, int height, const std::function<void(cairo_t*)>& shape)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)) {
    cairo_t* cr = cairo_create(surface_);
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    shape(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

Mask::~Mask() { cairo_surface_destroy(surface_); }

bool Mask::contains(Point p) const {
    // Floor, not truncation, so that -0.5 becomes -1 and is rejected instead of landing in column
    // 0.
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) +
        static_cast<ptrdiff_t>(height_ - 1 - y) * cairo_image_surface_get_stride(surface_);
    return row[x] > 127;
}

void Mask::paintThrough(cairo_t* cr) const {
    // The canvas's context is flipped to y up; the mask's rows are stored
    // top-down like the canvas's own, so it goes on at the device origin.
    cairo_save(cr);
    // Only the matrix is reset, so the caller's source colour and clip still apply.
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, surface_, 0, 0);
    cairo_restore(cr);
}

// Passes through every point, with neighbours setting the slope. Fewer than two points add
// nothing.
void splinePath(cairo_t* cr, const std::vector<Point>& p, bool closed, double tension) {
    const size_t n = p.size();
    if (n < 2) return;
    // Supplies neighbours past the ends: a closed curve wraps, so -1 of 5 points is 4, while an
    // open one repeats its end point.
    auto at = [&](long i) -> Point {
        if (closed)
            return p[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                         static_cast<long>(n))];
        return p[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    cairo_move_to(cr, p[0].x, p[0].y);
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    // A tension of 1 gives a Catmull-Rom curve and 0 straight lines. At 0.6, k is 0.1, so
    // neighbours 200 apart place the control point 20 from its point.
    const double k = tension / 6.0;
    for (long i = 0; i < segments; ++i) {
        Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k,
                       p2.x - (p3.x - p1.x) * k, p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    if (points.empty()) return;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

// Uses up the current path. The outline is centred on the edge, so its inner half covers the fill.
void fillAndOutline(cairo_t* cr, Rgba fill, Rgba outline, double width) {
    setColour(cr, fill);
    if (width <= 0) {
        cairo_fill(cr);
        return;
    }
    cairo_fill_preserve(cr);
    setColour(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

double Random::next() {
    // An xorshift step: the same starting state repeats the same sequence, and a state of zero
    // would stay zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the low 24 bits, so the result is at least 0 and always below 1.
    return (state_ & 0xffffff) / static_cast<double>(0x1000000);
}

}  // namespace draw
