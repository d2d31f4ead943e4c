#include "beard.h"

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace draw {

namespace {

Rgba beardLine(const Customer& c);

constexpr double kPi = 3.14159265358979323846;

void circlePath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}


// The smooth outline of the customer's bushy beard: down the sides from the
// sideburns, round under the chin, and back along the cheeks over the nose.
void wholeBeardPath(cairo_t* cr, const Customer& c) {
    const double x = c.cx, side = c.cheekHalf + 6, out = c.beardHalf, bh = c.beardBottomHalf;
    const double under = c.noseY - c.noseSize * 0.75, m = c.mouthHalf + 34;
    const double mid = (c.jawY + c.beardBottom) / 2;
    splinePath(cr,
               {{x + side, c.sideTop}, {x + out, c.jawY + 40}, {x + (out + bh) / 2 + 10, mid}, {x + bh, c.beardBottom + 28},
                {x, c.beardBottom}, {x - bh, c.beardBottom + 28}, {x - (out + bh) / 2 - 10, mid}, {x - out, c.jawY + 40},
                {x - side, c.sideTop}, {x - side + 42, c.sideTop - 28}, {x - m - 18, c.cheekLow}, {x - m + 6, under + 2},
                {x, under + 14}, {x + m - 6, under + 2}, {x + m + 18, c.cheekLow}, {x + side - 42, c.sideTop - 28}},
               true, 0.95);
}

// Points along the outline, every `step` points.
std::vector<Point> alongPath(cairo_t* cr, double step) {
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    std::vector<Point> pts, out;
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const auto& h = flat->data[i].header;
        if (h.type == CAIRO_PATH_MOVE_TO || h.type == CAIRO_PATH_LINE_TO)
            pts.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
    }
    cairo_path_destroy(flat);
    double carried = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        const double len = std::hypot(dx, dy);
        double t = step - carried;
        while (t <= len) {
            out.push_back({pts[i - 1].x + dx * t / len, pts[i - 1].y + dy * t / len});
            t += step;
        }
        carried = len - (t - step);
    }
    return out;
}

// The beard's mass: its outline with a scalloped, fluffy edge.
struct Mass {
    std::function<void(cairo_t*)> shape;
    std::vector<std::array<double, 3>> bumps;
};

Mass beardMass(cairo_t* cr, const Customer& c) {
    Mass mass{[&c](cairo_t* k) { wholeBeardPath(k, c); }, {}};
    cairo_new_path(cr);
    wholeBeardPath(cr, c);
    Random rnd(static_cast<unsigned>(c.number) * 31u);
    for (const Point& p : alongPath(cr, c.fluff * 1.3)) mass.bumps.push_back({p.x, p.y, c.fluff * rnd.range(0.8, 1.15)});
    cairo_new_path(cr);
    return mass;
}

void massPath(cairo_t* cr, const Mass& m) {
    m.shape(cr);
    for (const auto& b : m.bumps) circlePath(cr, b[0], b[1], b[2]);
}

// Strands and curls inside the mass, so it reads as hair and not as a cloud.
void hairTextureImpl(cairo_t* cr, const Customer& c, const std::string& texture, double x0, double y0, double x1, double y1,
                 unsigned seed) {
    Random rnd(seed);
    const Rgba dark = shade(c.beard, 0.7), light = shade(c.beard, 1.35);
    const int count = static_cast<int>((x1 - x0) * (y1 - y0) / 700);
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(x0, x1), y = rnd.range(y0, y1);
        setColour(cr, i % 3 == 0 ? light : dark);
        if (texture == "curly") {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, rnd.range(7, 11), rnd.range(0, 2 * kPi), rnd.range(0, 2 * kPi) + 3.5);
        } else {
            const double lean = (x - c.cx) * 0.08 + rnd.range(-5, 5);
            const double len = texture == "wavy" ? rnd.range(26, 40) : rnd.range(16, 26);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + lean * 0.3 + 6, y - len * 0.35, x + lean * 0.7 - 6, y - len * 0.7, x + lean, y - len);
        }
        cairo_stroke(cr);
    }
}

void drawMass(cairo_t* cr, const Customer& c, const Mass& m, const std::string& texture) {
    cairo_new_path(cr);
    // The outline of every part first, then every fill, so the edge shows
    // only round the whole mass.
    massPath(cr, m);
    setColour(cr, beardLine(c));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    for (const auto& b : m.bumps) circlePath(cr, b[0], b[1], b[2]);
    setColour(cr, c.beard);
    cairo_fill(cr);
    m.shape(cr);
    cairo_fill(cr);
    cairo_save(cr);
    massPath(cr, m);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    hairTextureImpl(cr, c, texture, c.cx - c.beardHalf - 30, c.beardBottom - 20, c.cx + c.beardHalf + 30, c.sideTop + 30,
                static_cast<unsigned>(c.number) * 7u);
    cairo_restore(cr);
}

// The moustache on top of a bushy beard: two full lobes under the nose.
void bushyMoustache(cairo_t* cr, const Customer& c) {
    const double x = c.cx, y = c.mouthY, w = c.mouthHalf + 38;
    const double top = c.noseY - c.noseSize * 0.7;
    for (int side : {-1, 1}) {
        cairo_move_to(cr, x, top + 6);
        cairo_curve_to(cr, x + side * w * 0.5, top + 22, x + side * w, top, x + side * (w + 6), y - 6);
        cairo_curve_to(cr, x + side * w * 0.8, y - 22, x + side * w * 0.35, y - 4, x, y + 6);
        cairo_close_path(cr);
        fillAndOutline(cr, shade(c.beard, 1.08), beardLine(c), 6);
    }
    setColour(cr, shade(c.beard, 0.7));
    cairo_set_line_width(cr, 4);
    for (int side : {-1, 1})
        for (int k = 1; k <= 3; ++k) {
            const double sx = x + side * k * w / 4.2;
            cairo_move_to(cr, sx, top + 6);
            cairo_curve_to(cr, sx + side * 6, top - 12, sx + side * 10, y + 6, sx + side * 14, y - 2);
            cairo_stroke(cr);
        }
}

std::vector<Point> cellPolygon(const std::vector<Point>& seeds, size_t index) {
    std::vector<Point> poly = {{-200, -200}, {840, -200}, {840, 1300}, {-200, 1300}};
    const Point s = seeds.at(index);
    for (size_t j = 0; j < seeds.size(); ++j) {
        if (j == index) continue;
        const Point t = seeds[j];
        const double nx = t.x - s.x, ny = t.y - s.y;
        const double limit = (t.x * t.x + t.y * t.y - s.x * s.x - s.y * s.y) / 2;
        auto inside = [&](Point p) { return nx * p.x + ny * p.y <= limit; };
        std::vector<Point> next;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) next.push_back(a);
            if (ia != ib) {
                const double da = nx * a.x + ny * a.y - limit, db = nx * b.x + ny * b.y - limit;
                const double t2 = da / (da - db);
                next.push_back({a.x + (b.x - a.x) * t2, a.y + (b.y - a.y) * t2});
            }
        }
        poly = next;
    }
    return poly;
}

void mouthHole(cairo_t* cr, const Customer& c, double grow) {
    ellipsePath(cr, c.cx, c.mouthY - 12, c.mouthHalf + 10 + grow, 30 + grow);
}

void stubbleDotsImpl(cairo_t* cr, const Customer& c, unsigned seed, double density) {
    Random rnd(seed);
    setColour(cr, withAlpha(mix(c.skin, c.beard, 0.55), 0.55));
    cairo_paint(cr);
    setColour(cr, withAlpha(shade(c.beard, 0.55), 0.9));
    const int count = static_cast<int>(2600 * density);
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(c.cx - c.cheekHalf - 30, c.cx + c.cheekHalf + 30);
        const double y = rnd.range(c.chinY - 60, c.sideTop + 30);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, rnd.range(1.6, 2.8), 0, 2 * kPi);
    }
    cairo_fill(cr);
}

// The stubble zone: where the beard grew, on the skin, round the mouth.
void clipToStubbleImpl(cairo_t* cr, const Customer& c) {
    facePath(cr, c);
    cairo_clip(cr);
    beardZonePath(cr, c, 0);
    mouthHole(cr, c, 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

}  // namespace

Rgba beardLine(const Customer& c) { return shade(c.beard, 0.42); }
void hairTexture(cairo_t* cr, const Customer& c, const std::string& texture, double x0, double y0, double x1, double y1,
                 unsigned seed) {
    hairTextureImpl(cr, c, texture, x0, y0, x1, y1, seed);
}
void clipToStubble(cairo_t* cr, const Customer& c) { clipToStubbleImpl(cr, c); }
void stubbleDots(cairo_t* cr, const Customer& c, unsigned seed, double density) { stubbleDotsImpl(cr, c, seed, density); }

void clipToCell(cairo_t* cr, const std::vector<Point>& seeds, size_t index) {
    polygonPath(cr, cellPolygon(seeds, index));
    cairo_clip(cr);
}

void drawWholeBeard(cairo_t* cr, const Customer& c) {
    const Mass m = beardMass(cr, c);
    drawMass(cr, c, m, c.beardTexture);
    bushyMoustache(cr, c);
}

void drawBeardRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds, size_t index) {
    cairo_save(cr);
    clipToCell(cr, seeds, index);
    drawWholeBeard(cr, c);
    cairo_restore(cr);
}

void drawStubbleRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds, size_t index) {
    cairo_save(cr);
    clipToCell(cr, seeds, index);
    clipToStubbleImpl(cr, c);
    stubbleDotsImpl(cr, c, 99u + static_cast<unsigned>(index), 1.0);
    cairo_restore(cr);
}

}  // namespace draw
