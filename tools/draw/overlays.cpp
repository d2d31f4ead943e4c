#include "overlays.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Circle = std::array<double, 3>;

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
        const double rx = (b.x1 - b.x0) / 2 * 1.3 + margin, ry = (b.y1 - b.y0) / 2 * 1.3 + margin;
        for (double y = cy - ry; y <= cy + ry; y += step)
            for (double x = cx - rx; x <= cx + rx; x += step) {
                const double px = x + rnd.range(-step * 0.3, step * 0.3),
                             py = y + rnd.range(-step * 0.3, step * 0.3);
                const double d = std::hypot((px - cx) / rx, (py - cy) / ry);
                if (d > 0.92) continue;
                // Smaller bubbles towards the rim make the edge lumpy.
                out.push_back({px, py, rnd.range(r0, r1) * (d > 0.7 ? 0.8 : 1.0)});
            }
    }
    return out;
}

// Outlines of all circles, then all fills: one mass with one outline.
void mass(cairo_t* cr, const std::vector<Circle>& circles, Rgba fill, Rgba line, double width) {
    for (const auto& c : circles) circlePath(cr, c[0], c[1], c[2]);
    if (width > 0) {
        setColour(cr, line);
        cairo_set_line_width(cr, 2 * width);
        cairo_stroke_preserve(cr);
    }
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
    const Rgba line = shade(hair, 0.45), dark = shade(hair, 0.68);
    // Pale strokes: lighter than the hair, and on black hair still light.
    const Rgba light = mix(shade(hair, 1.3), {1, 1, 1, 1}, 0.35);
    // Clear of the screen's right edge, where the hair's rectangles end.
    constexpr double kRightmost = 630;
    std::vector<Circle> base;
    for (const Circle& c : blobs(boxes, 2, 20, 15, 22, rnd))
        if (grows({c[0], c[1]}) && c[0] + c[2] + 5 < kRightmost) base.push_back(c);
    // Tapered flicks of hair standing out of the puff every which way.
    std::vector<std::vector<Point>> flicks;
    for (const Box& b : boxes) {
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        const double rx = (b.x1 - b.x0) / 2, ry = (b.y1 - b.y0) / 2;
        for (int i = 0; i < 16; ++i) {
            const double a = (i + rnd.range(0, 0.8)) * 2 * kPi / 16;
            const double ca = std::cos(a), sa = std::sin(a);
            const Point root{cx + ca * rx * 0.95, cy + sa * ry * 0.95};
            const double len = rnd.range(16, 30), half = rnd.range(5, 8);
            const double bend = rnd.range(-0.6, 0.6);
            const Point tip{root.x + (ca - sa * bend) * len, root.y + (sa + ca * bend) * len};
            if (!grows(root) || std::max(root.x, tip.x) + 8 > kRightmost) continue;
            flicks.push_back({{root.x - sa * half, root.y + ca * half},
                              {(root.x + tip.x) / 2 - sa * half * 0.3 + ca * 4,
                               (root.y + tip.y) / 2 + ca * half * 0.3 + sa * 4},
                              tip,
                              {root.x + sa * half, root.y - ca * half}});
        }
    }
    auto flickPaths = [&]() {
        for (const auto& f : flicks) {
            cairo_move_to(cr, f[0].x, f[0].y);
            cairo_curve_to(cr, f[1].x, f[1].y, f[1].x, f[1].y, f[2].x, f[2].y);
            cairo_curve_to(cr, f[1].x, f[1].y, f[3].x, f[3].y, f[3].x, f[3].y);
            cairo_close_path(cr);
        }
    };
    // Outlines first, then fills: one soft mass with one edge.
    flickPaths();
    setColour(cr, line);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (const auto& c : base) circlePath(cr, c[0], c[1], c[2]);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    setColour(cr, hair);
    flickPaths();
    cairo_fill(cr);
    for (const auto& c : base) circlePath(cr, c[0], c[1], c[2]);
    cairo_fill(cr);
    // Loose strands across the puff, dark and light, so it reads as messy
    // hair on any colour.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Box& b : boxes) {
        const int count = static_cast<int>((b.x1 - b.x0) * (b.y1 - b.y0) / 380);
        for (int i = 0; i < count; ++i) {
            const double x = rnd.range(b.x0 - 6, b.x1 + 6), y = rnd.range(b.y0 - 6, b.y1 + 6);
            const double a = rnd.range(0, 2 * kPi), len = rnd.range(14, 26);
            if (!grows({x, y}) || !grows({x + std::cos(a) * len, y + std::sin(a) * len})) continue;
            setColour(cr, i % 3 == 0 ? dark : light);
            cairo_set_line_width(cr, i % 3 == 0 ? 3.5 : 3);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + std::cos(a) * len * 0.4 + 5, y + std::sin(a) * len * 0.4 - 4,
                           x + std::cos(a) * len * 0.7 - 5, y + std::sin(a) * len * 0.7 + 4,
                           x + std::cos(a) * len, y + std::sin(a) * len);
            cairo_stroke(cr);
        }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace draw
