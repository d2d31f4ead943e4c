// The customers' hair: each style in two parts, the mass behind the face
// and the fringe in front of it.
#include <array>
#include <cmath>
#include <stdexcept>

#include "customer.h"

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double turn = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void circlePath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Circles drawn as one fluffy mass: every outline first, then every fill,
// so only the outline of the whole mass shows.
void fluffyMass(cairo_t* cr, const std::vector<std::array<double, 3>>& circles, Rgba fill,
                Rgba outline, double width) {
    for (const auto& c : circles) circlePath(cr, c[0], c[1], c[2]);
    setColour(cr, outline);
    cairo_set_line_width(cr, 2 * width);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

std::vector<std::array<double, 3>> arcOfCircles(double cx, double cy, double rx, double ry,
                                                double from, double to, int count, double radius,
                                                unsigned seed) {
    Random rnd(seed);
    std::vector<std::array<double, 3>> out;
    for (int i = 0; i < count; ++i) {
        const double a = (from + (to - from) * i / std::max(1, count - 1)) * kPi / 180;
        out.push_back(
            {cx + rx * std::cos(a), cy + ry * std::sin(a), radius * rnd.range(0.85, 1.15)});
    }
    return out;
}

void hairCurly(cairo_t* cr, const Customer& c, bool front) {
    const Rgba line = shade(c.hair, 0.45);
    if (!front) {
        auto back = arcOfCircles(c.cx, c.templeY - 10, c.templeHalf + 12, c.crownY - c.templeY + 40,
                                 -15, 195, 15, 46, 11);
        fluffyMass(cr, back, c.hair, line, 6);
        return;
    }
    auto fringe = arcOfCircles(c.cx, c.templeY + 10, c.templeHalf - 5, c.crownY - c.templeY - 10, 8,
                               172, 11, 36, 12);
    fluffyMass(cr, fringe, c.hair, line, 6);
    // Curl marks so the mass reads as curls.
    setColour(cr, shade(c.hair, 0.6));
    cairo_set_line_width(cr, 5);
    for (const auto& f : fringe) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, f[0], f[1] - 4, f[2] * 0.45, 0.3 * kPi, 1.4 * kPi);
    }
    cairo_stroke(cr);
}

void hairQuiff(cairo_t* cr, const Customer& c, bool front) {
    const Rgba line = shade(c.hair, 0.45);
    const double x = c.cx, th = c.templeHalf, ty = c.templeY, top = c.crownY;
    if (!front) {
        splinePath(cr,
                   {{x - th - 14, ty - 60},
                    {x - th - 10, ty + 80},
                    {x, top + 30},
                    {x + th + 10, ty + 80},
                    {x + th + 14, ty - 60},
                    {x, ty + 40}},
                   true);
        fillAndOutline(cr, c.hair, line, 6);
        return;
    }
    std::vector<Point> wave = {
        {x - th - 8, ty - 30}, {x - th + 5, ty + 90},  {x - 90, top + 45},
        {x + 40, top + 95},    {x + 170, top + 60},    {x + th + 12, ty + 70},
        {x + th + 6, ty - 20}, {x + th - 30, ty + 40}, {x + 90, top - 40},
        {x - 10, top - 60},    {x - 110, top - 75},    {x - th + 30, ty + 20}};
    splinePath(cr, wave, true);
    fillAndOutline(cr, c.hair, line, 6);
    setColour(cr, shade(c.hair, 0.75));
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < 4; ++i) {
        const double dx = -90 + i * 55;
        splinePath(
            cr,
            {{x + dx, top - 40 - i * 6}, {x + dx + 40, top + 30}, {x + dx + 95, top + 52 - i * 6}},
            false);
        cairo_stroke(cr);
    }
    setColour(cr, withAlpha(shade(c.hair, 1.5), 0.7));
    cairo_set_line_width(cr, 9);
    splinePath(cr, {{x - 60, top + 40}, {x + 20, top + 75}, {x + 100, top + 70}}, false);
    cairo_stroke(cr);
}

void hairAfro(cairo_t* cr, const Customer& c, bool front) {
    const Rgba line = shade(c.hair, 0.45);
    if (!front) {
        std::vector<std::array<double, 3>> cloud;
        // Wide, but clear of the picture's right edge.
        auto ring = arcOfCircles(c.cx, c.templeY + 30, c.templeHalf + 18, c.crownY - c.templeY + 40,
                                 -25, 205, 17, 48, 21);
        cloud.insert(cloud.end(), ring.begin(), ring.end());
        cloud.push_back({c.cx, c.templeY + 60, c.templeHalf + 30});
        fluffyMass(cr, cloud, c.hair, line, 6);
        setColour(cr, shade(c.hair, 1.35));
        cairo_set_line_width(cr, 5);
        for (const auto& f : ring) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, f[0], f[1], f[2] * 0.5, 0.2 * kPi, 0.9 * kPi);
        }
        cairo_stroke(cr);
        return;
    }
    auto fringe = arcOfCircles(c.cx, c.templeY - 10, c.templeHalf - 2, c.crownY - c.templeY + 10,
                               12, 168, 12, 30, 22);
    fluffyMass(cr, fringe, c.hair, line, 6);
}

void hairBald(cairo_t* cr, const Customer& c, bool front) {
    if (!front) return;
    const Rgba line = shade(c.hair, 0.5);
    for (int side : {-1, 1}) {
        std::vector<std::array<double, 3>> tuft;
        for (int i = 0; i < 4; ++i)
            tuft.push_back(
                {c.cx + side * (c.templeHalf + 4 - i * 4), c.templeY - 40 + i * 34, 30.0 - i * 3});
        fluffyMass(cr, tuft, c.hair, line, 5);
    }
    // The shine on top of the head.
    setColour(cr, withAlpha(shade(c.skin, 1.7), 0.8));
    ellipsePath(cr, c.cx - 60, c.crownY - 55, 55, 26, 0.35);
    cairo_fill(cr);
    circlePath(cr, c.cx + 20, c.crownY - 30, 12);
    cairo_fill(cr);
}

}  // namespace

void drawHair(cairo_t* cr, const Customer& c, bool front) {
    if (c.hairStyle == "curly")
        hairCurly(cr, c, front);
    else if (c.hairStyle == "quiff")
        hairQuiff(cr, c, front);
    else if (c.hairStyle == "afro")
        hairAfro(cr, c, front);
    else if (c.hairStyle == "bald")
        hairBald(cr, c, front);
    else
        throw std::runtime_error("customer " + std::to_string(c.number) + ": unknown hair style " +
                                 c.hairStyle);
}

}  // namespace draw
