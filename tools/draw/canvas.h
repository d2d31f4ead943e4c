#pragma once
// A cairo drawing surface in picture coordinates: origin at the bottom left,
// y up, exactly as the game places children on a sprite. Everything the
// generator draws goes through one of these.

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace draw {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" or "#rrggbbaa"; throws std::runtime_error on anything else.
Rgba parseColour(std::string_view text);
Rgba shade(Rgba c, double factor);  // factor < 1 darker, > 1 lighter (towards white)
Rgba mix(Rgba a, Rgba b, double t);
Rgba withAlpha(Rgba c, double a);
void setColour(cairo_t* cr, Rgba c);

struct Point {
    double x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The alpha (0..255) of the pixel at (x, y) in picture coordinates; 0
    // outside the picture.
    int alpha(int x, int y) const;
    // Share of the pixels of x0..x1 by y0..y1 (inside the picture or not)
    // whose alpha is over 128.
    double opaqueShare(int x0, int y0, int x1, int y1) const;
    // Makes every pixel clear again.
    void clear();

    // Draws another canvas with its bottom-left corner at (x, y), scaled.
    void paint(const Canvas& other, double x = 0, double y = 0, double scale = 1, double alpha = 1);

    // PNG for names ending in .png, baseline JPEG (quality 90, no metadata)
    // for .jpg; both byte-for-byte repeatable.
    void write(const std::filesystem::path& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Where a shape lies, worked out once in pixels (an 8-bit alpha picture), so
// asking about a point costs a lookup and a drawing can be cut to it:
// `shape` draws onto a picture-coordinate cairo context.
class Mask {
public:
    Mask(int width, int height, const std::function<void(cairo_t*)>& shape);
    ~Mask();
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    bool contains(Point p) const;
    // Paints the current source of `cr` (a canvas's context) through the mask.
    void paintThrough(cairo_t* cr) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
};

// Catmull-Rom spline through the points, as a closed or open cairo path.
void splinePath(cairo_t* cr, const std::vector<Point>& points, bool closed, double tension = 1.0);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);

// Fill the current path, then stroke it with an outline (width 0: none).
void fillAndOutline(cairo_t* cr, Rgba fill, Rgba outline, double width);

// A small repeatable random sequence, so every build draws the same scatter.
class Random {
public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 12345u) {
        if (state_ == 0) state_ = 1;
    }
    double next();  // 0 <= value < 1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned state_;
};

}  // namespace draw
