// The customers' hair: each style in two parts, the mass behind the face
// and the fringe in front of it.
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "customer.h"

namespace draw {

namespace {

// Paints a customer's hair with cairo from measures of the head, with y growing upwards. drawHair
// picks a style function by name, and the same function serves both passes, so a full picture
// takes one call with `front` false before the face is painted and one with it true afterwards.
// The curly, afro and bald styles build their masses from circles through fluffyMass, while the
// quiff follows splines.
constexpr double kPi = 3.14159265358979323846;

// The path is built in a turned and scaled space, but the restore comes before any painting, so a
// later stroke keeps an even width.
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
    // Half of the stroke lies inside the circles, where the fill covers it: a width of 6 is
    // stroked as 12 and shows as 6.
    cairo_set_line_width(cr, 2 * width);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

// Spaces `count` circles evenly by angle along an ellipse, both ends included, in degrees from the
// right and up over the head. From -15 to 195 with 15 circles the step is 210 / 14 = 15 degrees.
// Each radius varies by up to 15 percent.
std::vector<std::array<double, 3>> arcOfCircles(double cx, double cy, double rx, double ry,
                                                double from, double to, int count, double radius,
                                                unsigned seed) {
    Random rnd(seed);
    std::vector<std::array<double, 3>> out;
    for (int i = 0; i < count; ++i) {
        // The max keeps a single circle from dividing by zero; it lands at `from`.
        const double a = (from + (to - from) * i / std::max(1, count - 1)) * kPi / 180;
        out.push_back(
            {cx + rx * std::cos(a), cy + ry * std::sin(a), radius * rnd.range(0.85, 1.15)});
    }
    return out;
}

// Curls all round; cut `neat`, the outer ones sit a little closer.
void hairCurly(cairo_t* cr, const Customer& c, bool front, bool neat) {
    const Rgba line = shade(c.hair, 0.45);
    if (!front) {
        // The centres of these circles peak at crownY + 30, or at crownY + 22 when neat.
        auto back =
            arcOfCircles(c.cx, c.templeY - 10, c.templeHalf + (neat ? 6 : 12),
                         c.crownY - c.templeY + (neat ? 32 : 40), -15, 195, 15, neat ? 43 : 46, 11);
        fluffyMass(cr, back, c.hair, line, 6);
        return;
    }
    // Raising the centre by 10 and cutting the height by 10 puts the peak exactly at crownY.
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

// A quiff swept up and over to the right; combed `neat` it sits lower and
// closer to the head.
void hairQuiff(cairo_t* cr, const Customer& c, bool front, bool neat) {
    const Rgba line = shade(c.hair, 0.45);
    const double x = c.cx, th = c.templeHalf, ty = c.templeY, top = c.crownY;
    // `up` scales heights, `out` the reach to the right and `side` the bulge past the right
    // temple: a 14 there shrinks to 2.8 when neat. The left side keeps its x offsets.
    const double up = neat ? 0.7 : 1.0, out = neat ? 0.75 : 1.0, side = neat ? 0.2 : 1.0;
    if (!front) {
        splinePath(cr,
                   {{x - th - 14, ty - 60},
                    {x - th - 10, ty + 80 * up},
                    {x, top + 30 * up},
                    {x + th + 10 * side, ty + 80 * up},
                    {x + th + 14 * side, ty - 60},
                    {x, ty + 40}},
                   true);
        fillAndOutline(cr, c.hair, line, 6);
        return;
    }
    // The points run left to right along the upper edge, then back along the lower one; out of
    // this order the closed outline would cross itself.
    std::vector<Point> wave = {{x - th - 8, ty - 30},
                               {x - th + 5, ty + 90 * up},
                               {x - 90, top + 45 * up},
                               {x + 40 * out, top + 95 * up},
                               {x + 170 * out, top + 60 * up},
                               {x + th + 12 * side, ty + 70 * up},
                               {x + th + 6 * side, ty - 20},
                               {x + th - 30, ty + 40 * up},
                               {x + 90 * out, top - 40},
                               {x - 10, top - 60},
                               {x - 110, top - 75},
                               {x - th + 30, ty + 20}};
    splinePath(cr, wave, true);
    fillAndOutline(cr, c.hair, line, 6);
    setColour(cr, shade(c.hair, 0.75));
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < 4; ++i) {
        const double dx = -90 + i * 55 * out;
        splinePath(cr,
                   {{x + dx, top - 40 - i * 6},
                    {x + dx + 40 * out, top + 30 * up},
                    {x + dx + 95 * out, top + (52 - i * 6) * up}},
                   false);
        cairo_stroke(cr);
    }
    setColour(cr, withAlpha(shade(c.hair, 1.5), 0.7));
    cairo_set_line_width(cr, 9);
    splinePath(
        cr,
        {{x - 60, top + 40 * up}, {x + 20 * out, top + 75 * up}, {x + 100 * out, top + 70 * up}},
        false);
    cairo_stroke(cr);
}

// A round afro; trimmed `neat` it hugs the head more closely.
void hairAfro(cairo_t* cr, const Customer& c, bool front, bool neat) {
    const Rgba line = shade(c.hair, 0.45);
    if (!front) {
        std::vector<std::array<double, 3>> cloud;
        // Wide, but clear of the picture's right edge.
        auto ring =
            arcOfCircles(c.cx, c.templeY + 30, c.templeHalf + (neat ? -4 : 18),
                         c.crownY - c.templeY + (neat ? 12 : 40), -25, 205, 17, neat ? 32 : 48, 21);
        cloud.insert(cloud.end(), ring.begin(), ring.end());
        // One big circle fills the middle that the ring goes round. It joins `cloud` but not
        // `ring`, so it gets no curl mark below.
        cloud.push_back({c.cx, c.templeY + (neat ? 44 : 60), c.templeHalf + (neat ? -4 : 30)});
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

// The back pass paints nothing, and the last parameter is unnamed because a neat cut looks the
// same here.
void hairBald(cairo_t* cr, const Customer& c, bool front, bool) {
    if (!front) return;
    const Rgba line = shade(c.hair, 0.5);
    for (int side : {-1, 1}) {
        std::vector<std::array<double, 3>> tuft;
        // From i = 0 to 3 the circles climb from 40 below templeY to 62 above it, step inwards by
        // 4 and shrink from 30 to 21.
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

void drawHair(cairo_t* cr, const Customer& c, bool front, bool neat) {
    using Style = void (*)(cairo_t*, const Customer&, bool, bool);
    static const std::map<std::string, Style> styles = {
        {"curly", hairCurly}, {"quiff", hairQuiff}, {"afro", hairAfro}, {"bald", hairBald}};
    const auto it = styles.find(c.hairStyle);
    // An unknown or empty name stops here, before anything is painted. A new style needs an entry
    // in the map above.
    if (it == styles.end())
        throw std::runtime_error("customer " + std::to_string(c.number) + ": unknown hair style " +
                                 c.hairStyle);
    it->second(cr, c, front, neat);
}

}  // namespace draw
