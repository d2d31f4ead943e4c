#include "overlays.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Circle = std::array<double, 3>;

// The new sub path keeps cairo_arc from drawing a line from the previous point, so many circles
// can be gathered in one path.
void circlePath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Round blobs filling each box (grown by `margin`) inside the ellipse
// round it, so a cloud has a soft round edge and still covers the corners.
std::vector<Circle> blobs(const std::vector<Box>& boxes, double margin, double step, double r0,
                          double r1, Random& rnd) {
    std::vector<Circle> out;
    for (const Box& b : boxes) {
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        // The stretch and the margin bring the corners inside the 0.92 limit below. A 100 x 60 box
        // with margin 14 gives rx 79 and ry 53, so its corner lies at hypot(50/79, 30/53), about
        // 0.85.
        const double rx = (b.x1 - b.x0) / 2 * 1.3 + margin, ry = (b.y1 - b.y0) / 2 * 1.3 + margin;
        for (double y = cy - ry; y <= cy + ry; y += step)
            for (double x = cx - rx; x <= cx + rx; x += step) {
                // Each grid point moves by up to 0.3 of a step, 7.2 pixels at step 24, which hides
                // the grid without tearing large holes in it.
                const double px = x + rnd.range(-step * 0.3, step * 0.3),
                             py = y + rnd.range(-step * 0.3, step * 0.3);
                const double d = std::hypot((px - cx) / rx, (py - cy) / ry);
                // The offsets are drawn before this test and the radius after it, so a rejected
                // point uses two random numbers and a kept one three.
                if (d > 0.92) continue;
                // Smaller bubbles towards the rim make the edge lumpy.
                out.push_back({px, py, rnd.range(r0, r1) * (d > 0.7 ? 0.8 : 1.0)});
            }
    }
    return out;
}

// Outlines of all circles, then all fills: one mass with one outline.
void mass(cairo_t* cr, const std::vector<Circle>& circles, Rgba fill, Rgba line, double width) {
    // All circles go into one path. The line is stroked at twice `width` because the fill then
    // covers its inner half, along with the lines inside overlapping circles: width 5 strokes 10
    // and leaves 5 showing. A width of 0 leaves the outline out.
    for (const auto& c : circles) circlePath(cr, c[0], c[1], c[2]);
    if (width > 0) {
        setColour(cr, line);
        cairo_set_line_width(cr, 2 * width);
        cairo_stroke_preserve(cr);
    }
    // One fill of the joint path paints each pixel once, so a translucent colour does not darken
    // where circles overlap.
    setColour(cr, fill);
    cairo_fill(cr);
}

}  // namespace

void drawFoam(cairo_t* cr, const std::vector<Box>& boxes, unsigned seed) {
    Random rnd(seed);
    const auto circles = blobs(boxes, 14, 24, 16, 25, rnd);
    mass(cr, circles, {1, 1, 1, 1}, {0.52, 0.72, 0.9, 1}, 5);
    // Pale blue shading at the bottom right of some bubbles, then rings.
    setColour(cr, {0.84, 0.92, 1, 1});
    // Shading goes on circles 0, 2, 4 and so on, and the rings below on 1, 4, 7 and so on, so some
    // circles get both.
    for (size_t i = 0; i < circles.size(); i += 2) {
        const auto& c = circles[i];
        cairo_new_sub_path(cr);
        cairo_arc(cr, c[0], c[1], c[2] * 0.7, -0.9 * kPi, -0.1 * kPi);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    for (size_t i = 1; i < circles.size(); i += 3) {
        const auto& c = circles[i];
        const double r = rnd.range(6, 12);
        circlePath(cr, c[0] + rnd.range(-8, 8), c[1] + rnd.range(-8, 8), r);
        setColour(cr, {0.93, 0.97, 1, 1});
        cairo_fill_preserve(cr);
        setColour(cr, {0.45, 0.68, 0.9, 1});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        circlePath(cr, c[0] + r * 0.3, c[1] + r * 0.3, r * 0.25);
        setColour(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    }
}

void drawCream(cairo_t* cr, const std::vector<Box>& boxes, unsigned seed) {
    Random rnd(seed);
    // A wider step and larger circles than for foam give fewer, heavier lumps.
    const auto circles = blobs(boxes, 14, 30, 24, 32, rnd);
    mass(cr, circles, {1, 0.99, 0.97, 1}, {0.62, 0.68, 0.78, 1}, 5);
    setColour(cr, {0.88, 0.91, 0.96, 1});
    cairo_set_line_width(cr, 7);
    for (const auto& c : circles) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c[0], c[1] + 2, c[2] * 0.72, -0.85 * kPi, -0.2 * kPi);
        cairo_stroke(cr);
    }
    // A soft swirl on top, the way cream comes out of the can.
    setColour(cr, {0.8, 0.85, 0.93, 1});
    cairo_set_line_width(cr, 4);
    for (size_t i = 0; i < circles.size(); i += 4) {
        const auto& c = circles[i];
        cairo_new_sub_path(cr);
        cairo_arc(cr, c[0], c[1], c[2] * 0.4, 0.1 * kPi, 1.2 * kPi);
        cairo_stroke(cr);
    }
}

void drawWater(cairo_t* cr, const std::vector<Box>& boxes, unsigned seed,
               const std::function<bool(Point)>& wet) {
    Random rnd(seed);
    // A wet film with a sheen (just over half opaque, so a touch finds it), the
    // hair showing through, and drops on it.
    const auto film = blobs(boxes, 4, 28, 20, 26, rnd);
    mass(cr, film, {0.62, 0.86, 1, 0.56}, {0, 0, 0, 0}, 0);
    setColour(cr, {1, 1, 1, 0.55});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (size_t i = 0; i < film.size(); i += 3) {
        const auto& f = film[i];
        cairo_set_line_width(cr, rnd.range(3, 5));
        cairo_new_sub_path(cr);
        cairo_arc(cr, f[0], f[1], f[2] * 0.8, 0.55 * kPi, 0.85 * kPi);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const Box& b : boxes) {
        const int count = static_cast<int>((b.x1 - b.x0) * (b.y1 - b.y0) / 900);
        for (int i = 0; i < count; ++i) {
            const double x = rnd.range(b.x0 + 6, b.x1 - 6), y = rnd.range(b.y0 + 6, b.y1 - 14);
            const double r = rnd.range(7, 13);
            if (!wet({x, y}) || !wet({x - r, y}) || !wet({x + r, y}) || !wet({x, y - r}) ||
                !wet({x, y + 2.2 * r}))
                continue;
            cairo_move_to(cr, x, y + 2.2 * r);
            cairo_curve_to(cr, x + 0.35 * r, y + 1.5 * r, x + r, y + 0.8 * r, x + r, y);
            cairo_arc_negative(cr, x, y, r, 0, -kPi);
            cairo_curve_to(cr, x - r, y + 0.8 * r, x - 0.35 * r, y + 1.5 * r, x, y + 2.2 * r);
            cairo_close_path(cr);
            fillAndOutline(cr, {0.38, 0.75, 1, 0.92}, {0.13, 0.45, 0.78, 1}, 3);
            circlePath(cr, x - r * 0.35, y + r * 0.2, r * 0.28);
            setColour(cr, {1, 1, 1, 0.95});
            cairo_fill(cr);
        }
    }
}

void drawTousled(cairo_t* cr, const std::vector<Box>& boxes, Rgba hair, unsigned seed,
                 const std::function<bool(Point)>& grows) {
    Random rnd(seed);
    // Blown-up curls in a lighter tone of the hair, so they stand out from
    // the beard under them, even a black one; outlined in its dark tone.
    const Rgba light = mix(hair, {1, 1, 1, 1}, 0.45), line = shade(hair, 0.42),
               coil = mix(shade(hair, 0.78), light, 0.3);
    // Round curls of mixed sizes packed into the oval round each box, so the
    // blown hair puffs up in a rounded heap rather than a block.
    std::vector<Circle> curls;
    for (const Box& b : boxes) {
        constexpr double kStep = 27;
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        const double rx = (b.x1 - b.x0) / 2 * 1.25 + 6, ry = (b.y1 - b.y0) / 2 * 1.25 + 6;
        int row = 0;
        for (double y = cy - ry; y <= cy + ry; y += kStep * 0.86, ++row)
            for (double x = cx - rx + (row % 2) * kStep / 2; x <= cx + rx; x += kStep) {
                const double px = x + rnd.range(-4, 4), py = y + rnd.range(-4, 4);
                if (std::hypot((px - cx) / rx, (py - cy) / ry) > 1) continue;
                // A curl is kept only when all of it lies where hair grows;
                // near the edge a smaller one may fit where a big one does not.
                auto fits = [&](double r) {
                    bool inside = grows({px, py});
                    for (int k = 0; k < 8 && inside; ++k)
                        inside =
                            grows({px + std::cos(k * kPi / 4) * r, py + std::sin(k * kPi / 4) * r});
                    return inside;
                };
                const double r = rnd.range(15, 21);
                if (fits(r))
                    curls.push_back({px, py, r});
                else if (fits(r * 0.6))
                    curls.push_back({px, py, r * 0.6});
            }
    }
    // Outlines first, then fills: one springy mass with one edge.
    for (const auto& c : curls) circlePath(cr, c[0], c[1], c[2]);
    setColour(cr, line);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (const auto& c : curls) {
        circlePath(cr, c[0], c[1], c[2]);
        cairo_pattern_t* g = cairo_pattern_create_radial(c[0] - c[2] * 0.35, c[1] + c[2] * 0.35,
                                                         c[2] * 0.1, c[0], c[1], c[2]);
        const Rgba glow = mix(light, {1, 1, 1, 1}, 0.3);
        cairo_pattern_add_color_stop_rgb(g, 0, glow.r, glow.g, glow.b);
        cairo_pattern_add_color_stop_rgb(g, 1, light.r, light.g, light.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Each curl a little spring: a coil winding out from its middle, and a
    // shine at its top left.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& c : curls) {
        const double turn = rnd.range(0, 2 * kPi);
        setColour(cr, coil);
        cairo_set_line_width(cr, 4);
        for (int k = 0; k <= 24; ++k) {
            const double t = k / 24.0, a = turn + t * 2.6 * kPi, rr = c[2] * (0.12 + 0.58 * t);
            if (k == 0)
                cairo_move_to(cr, c[0] + std::cos(a) * rr, c[1] + std::sin(a) * rr);
            else
                cairo_line_to(cr, c[0] + std::cos(a) * rr, c[1] + std::sin(a) * rr);
        }
        cairo_stroke(cr);
        setColour(cr, {1, 1, 1, 0.75});
        cairo_set_line_width(cr, 3);
        cairo_new_sub_path(cr);
        cairo_arc(cr, c[0], c[1], c[2] * 0.68, 0.6 * kPi, 0.9 * kPi);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace draw
