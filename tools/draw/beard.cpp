#include "beard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;
// How far below the bare face's mouth the smile in a bushy beard sits.
constexpr double kBeardMouthDrop = 18;
// Every beard and stubble picture lies within these design rows.
constexpr std::array<int, 2> kBeardRows{100, 800};

void circlePath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// The smooth outline of the customer's bushy beard: down the sides from the
// sideburns, round under the chin, and back along the cheeks over the nose.
void wholeBeardPath(cairo_t* cr, const Customer& c) {
    const double x = c.cx, side = c.cheekHalf + 6, out = c.beardHalf, bh = c.beardBottomHalf;
    const double under = c.noseY - c.noseSize * 0.75, m = c.mouthHalf + 34;
    const double mid = (c.jawY + c.beardBottom) / 2;
    splinePath(cr,
               {{x + side, c.sideTop},
                {x + out, c.jawY + 40},
                {x + (out + bh) / 2 + 10, mid},
                {x + bh, c.beardBottom + 28},
                {x, c.beardBottom},
                {x - bh, c.beardBottom + 28},
                {x - (out + bh) / 2 - 10, mid},
                {x - out, c.jawY + 40},
                {x - side, c.sideTop},
                {x - side + 42, c.sideTop - 28},
                {x - m - 18, c.cheekLow},
                {x - m + 6, under + 2},
                {x, under - 4},
                {x + m - 6, under + 2},
                {x + m + 18, c.cheekLow},
                {x + side - 42, c.sideTop - 28}},
               true, 0.95);
}

std::vector<Point> flatPoints(cairo_t* cr) {
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    std::vector<Point> pts;
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const auto& h = flat->data[i].header;
        if (h.type == CAIRO_PATH_MOVE_TO || h.type == CAIRO_PATH_LINE_TO)
            pts.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
    }
    cairo_path_destroy(flat);
    return pts;
}

// Points every `step` along the current path.
std::vector<Point> alongPath(cairo_t* cr, double step) {
    const std::vector<Point> pts = flatPoints(cr);
    std::vector<Point> out;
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

using Circles = std::vector<std::array<double, 3>>;

// The beard's mass: its outline with a scalloped, fluffy edge.
Circles fluffAlong(cairo_t* cr, const Customer& c) {
    cairo_new_path(cr);
    wholeBeardPath(cr, c);
    Random rnd(static_cast<unsigned>(c.number) * 31u);
    Circles bumps;
    for (const Point& p : alongPath(cr, c.fluff * 1.3))
        bumps.push_back({p.x, p.y, c.fluff * rnd.range(0.8, 1.15)});
    cairo_new_path(cr);
    return bumps;
}

// The outline and its bumps as one path. The bumps turn the same way round
// as the outline, so where they overlap it they add to it instead of
// cancelling out of a fill or a clip.
void massPath(cairo_t* cr, const Customer& c, const Circles& bumps) {
    cairo_new_path(cr);
    wholeBeardPath(cr, c);
    const std::vector<Point> outline = flatPoints(cr);
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    for (const auto& b : bumps) {
        cairo_new_sub_path(cr);
        if (area > 0)
            cairo_arc(cr, b[0], b[1], b[2], 0, 2 * kPi);
        else
            cairo_arc_negative(cr, b[0], b[1], b[2], 0, -2 * kPi);
        cairo_close_path(cr);
    }
}

// The moustache on top of a bushy beard: two full lobes from under the nose
// whose lower edge stays above the smile, so the whole smile shows under it.
void bushyMoustache(cairo_t* cr, const Customer& c) {
    const double x = c.cx, y = c.mouthY, w = c.mouthHalf + 32;
    const double top = c.noseY - c.noseSize * 0.72;
    auto lobe = [&](int s) {
        cairo_move_to(cr, x, top - 6);
        cairo_curve_to(cr, x + s * w * 0.45, top + 10, x + s * w * 0.95, top - 8, x + s * (w + 8),
                       y + 2);
        cairo_curve_to(cr, x + s * (w - 10), y - 8, x + s * w * 0.6, y + 2, x + s * w * 0.3, y + 6);
        cairo_curve_to(cr, x + s * w * 0.15, y + 9, x + s * 8, y + 10, x, y + 14);
        cairo_close_path(cr);
    };
    const Rgba fill = shade(c.beard, 1.12);
    for (int pass = 0; pass < 2; ++pass)
        for (int s : {-1, 1}) {
            lobe(s);
            if (pass == 0) {
                setColour(cr, beardLine(c));
                cairo_set_line_width(cr, 10);
                cairo_stroke(cr);
            } else {
                setColour(cr, fill);
                cairo_fill(cr);
            }
        }
    // Combed strands sweeping out from the middle.
    cairo_save(cr);
    for (int s : {-1, 1}) lobe(s);
    cairo_clip(cr);
    setColour(cr, shade(c.beard, 0.72));
    cairo_set_line_width(cr, 4);
    for (int s : {-1, 1})
        for (int k = 0; k < 6; ++k) {
            const double from = x + s * (6 + k * 12), lift = k * 5;
            cairo_move_to(cr, from, top - 4 - lift * 0.3);
            cairo_curve_to(cr, from + s * 24, top - 10 - lift, from + s * 40, y - 4,
                           from + s * (46 + k * 6), y - 22 + k * 2);
            cairo_stroke(cr);
        }
    setColour(cr, withAlpha(shade(c.beard, 1.6), 0.8));
    cairo_set_line_width(cr, 5);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, x + s * 18, top - 16);
        cairo_curve_to(cr, x + s * 40, top - 10, x + s * 62, top - 18, x + s * 78, top - 32);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// How far a point is from a seed as the trimmer sees it: the straight
// distance, bent by waves that depend on the seed, so the line between two
// regions wanders like a cut through hair. The short waves across x are the
// ends of the strands.
double cutDistance(Point p, Point seed) {
    const double phase = seed.x * 0.071 + seed.y * 0.043;
    const double bend = 14 * std::sin(p.x * 0.045 + p.y * 0.031 + phase) +
                        8 * std::sin(p.y * 0.09 - p.x * 0.05 + 2.1 * phase) +
                        4.5 * std::sin(p.x * 0.62 + 0.4 * std::sin(p.y * 0.2) + 3.3 * phase) +
                        2.5 * std::sin(p.x * 1.3 + p.y * 0.15 + 5.7 * phase);
    return std::hypot(p.x - seed.x, p.y - seed.y) + bend;
}

// The share of each design point that belongs to region `index`, as an 8-bit
// mask laid out so that, under the canvas's y-up view, its row r is design
// row r. The shares of all regions add up to one, and the step between two
// regions is a couple of pixels soft. Only the band of rows a beard can reach
// is worked out; the rest stays empty.
using Shares = std::vector<std::vector<unsigned char>>;  // per region, row by row

Shares sharesOf(const std::vector<Point>& seeds, int width, int height) {
    constexpr double kSoft = 1.6;
    Shares out(seeds.size(), std::vector<unsigned char>(static_cast<size_t>(width * height), 0));
    std::vector<double> d(seeds.size());
    for (int row = kBeardRows[0]; row < std::min(height, kBeardRows[1]); ++row)
        for (int col = 0; col < width; ++col) {
            const Point p{col + 0.5, row + 0.5};
            double nearest = 1e9;
            for (size_t j = 0; j < seeds.size(); ++j) {
                d[j] = cutDistance(p, seeds[j]);
                nearest = std::min(nearest, d[j]);
            }
            double all = 0;
            for (double& v : d) all += v = std::exp((nearest - v) / kSoft);
            for (size_t j = 0; j < seeds.size(); ++j)
                out[j][static_cast<size_t>(row * width + col)] =
                    static_cast<unsigned char>(std::lround(255 * d[j] / all));
        }
    return out;
}

// The beard and stubble regions of a customer share their seeds, so the
// shares of one set of seeds are worked out once.
const Shares& cachedShares(const std::vector<Point>& seeds, int width, int height) {
    static std::map<std::vector<std::pair<double, double>>, Shares> cache;
    std::vector<std::pair<double, double>> key;
    for (const Point& p : seeds) key.emplace_back(p.x, p.y);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, sharesOf(seeds, width, height)).first;
    return it->second;
}

struct RegionMask {
    cairo_surface_t* surface;
    RegionMask(const std::vector<Point>& seeds, size_t index, int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)) {
        const std::vector<unsigned char>& share = cachedShares(seeds, width, height).at(index);
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < height; ++row)
            std::copy_n(share.begin() + row * width, width, data + row * stride);
        cairo_surface_mark_dirty(surface);
    }
    ~RegionMask() { cairo_surface_destroy(surface); }
    RegionMask(const RegionMask&) = delete;
    RegionMask& operator=(const RegionMask&) = delete;
};

// A few cut hairs left lying on the fresh stubble, in the beard's colour.
void clippings(cairo_t* cr, const Customer& c, unsigned seed) {
    Random rnd(seed);
    setColour(cr, shade(c.beard, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 70; ++i) {
        const double x = rnd.range(c.cx - c.cheekHalf, c.cx + c.cheekHalf);
        const double y = rnd.range(c.chinY - 20, c.sideTop);
        const double a = rnd.range(0, kPi), len = rnd.range(9, 16);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + std::cos(a) * len * 0.4 + 3, y + std::sin(a) * len * 0.4,
                       x + std::cos(a) * len * 0.7 - 3, y + std::sin(a) * len * 0.7,
                       x + std::cos(a) * len, y + std::sin(a) * len);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Draws `picture` only where region `index` of `seeds` lies.
void inRegion(cairo_t* cr, const std::vector<Point>& seeds, size_t index,
              const std::function<void()>& picture) {
    const RegionMask mask(seeds, index, 640, 1096);
    cairo_push_group(cr);
    picture();
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, mask.surface, 0, 0);
}

}  // namespace

Rgba beardLine(const Customer& c) { return shade(c.beard, 0.42); }

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void hairTexture(cairo_t* cr, const Customer& c, const std::string& texture, double x0, double y0,
                 double x1, double y1, unsigned seed) {
    Random rnd(seed);
    // Salt and pepper: near-white and near-black strands, half of each.
    const Rgba dark = shade(c.beard, c.grizzled ? 0.38 : 0.7),
               light = c.grizzled ? mix(c.beard, {1, 1, 1, 1}, 0.8) : shade(c.beard, 1.35);
    const int lightEvery = c.grizzled ? 2 : 3;
    const int count = static_cast<int>((x1 - x0) * (y1 - y0) / 700);
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(x0, x1), y = rnd.range(y0, y1);
        setColour(cr, i % lightEvery == 0 ? light : dark);
        if (texture == "curly") {
            cairo_new_sub_path(cr);
            const double a = rnd.range(0, 2 * kPi);
            cairo_arc(cr, x, y, rnd.range(7, 11), a, a + 3.5);
        } else {
            const double lean = (x - c.cx) * 0.08 + rnd.range(-5, 5);
            const double len = texture == "wavy" ? rnd.range(26, 40) : rnd.range(16, 26);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + lean * 0.3 + 6, y - len * 0.35, x + lean * 0.7 - 6,
                           y - len * 0.7, x + lean, y - len);
        }
        cairo_stroke(cr);
    }
}

std::vector<Point> jawLine(const Customer& c, double top, double out, double drop) {
    Canvas scratch(1, 1);
    facePath(scratch.cr(), c);
    const std::vector<Point> face = flatPoints(scratch.cr());
    // The face path starts at the chin and runs up the right side; it ends
    // coming down the left side back to the chin.
    std::vector<Point> right, left;
    for (size_t i = 0; i < face.size() && face[i].y < top; ++i) right.push_back(face[i]);
    for (size_t i = face.size(); i-- > 1 && face[i].y < top;) left.push_back(face[i]);
    std::vector<Point> line(right.rbegin(), right.rend());
    line.insert(line.end(), left.begin(), left.end());
    const Point centre{c.cx, c.mouthY + 60};
    for (Point& p : line) {
        const double dx = p.x - centre.x, dy = p.y - centre.y, len = std::hypot(dx, dy);
        const double low = std::clamp((top - p.y) / (top - c.chinY), 0.0, 1.0);
        const double push = out + drop * low * low;
        p = {p.x + dx / len * push, p.y + dy / len * push};
    }
    return line;
}

void clipToStubble(cairo_t* cr, const Customer& c) {
    facePath(cr, c);
    cairo_clip(cr);
    beardZonePath(cr, c, 0);
    mouthHole(cr, c, 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void stubbleDots(cairo_t* cr, const Customer& c, unsigned seed, double density) {
    setColour(cr, withAlpha(mix(c.skin, c.beard, 0.5), 0.5));
    cairo_paint(cr);
    // Dark dots; a salt-and-pepper beard has every third one white.
    const int count = static_cast<int>(2600 * density);
    for (int pass = 0; pass < (c.grizzled ? 2 : 1); ++pass) {
        setColour(cr, pass == 0 ? withAlpha(shade(c.beard, c.grizzled ? 0.4 : 0.55), 0.9)
                                : withAlpha({1, 1, 1, 1}, 0.9));
        Random at(seed);
        for (int i = 0; i < count; ++i) {
            const double x = at.range(c.cx - c.cheekHalf - 30, c.cx + c.cheekHalf + 30);
            const double y = at.range(c.chinY - 60, c.sideTop + 30);
            const double r = at.range(1.6, 2.8);
            if (c.grizzled && (i % 3 == 0) != (pass == 1)) continue;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
        }
        cairo_fill(cr);
    }
}

std::function<bool(Point)> onBeard(const Customer& c, double puff) {
    auto mask = std::make_shared<Mask>(640, 1096, [&](cairo_t* cr) {
        Circles bumps = fluffAlong(cr, c);
        for (auto& b : bumps) b[2] += puff;
        massPath(cr, c, bumps);
        cairo_fill(cr);
    });
    return [mask](Point p) { return mask->contains(p); };
}

void wholeBeardOutline(cairo_t* cr, const Customer& c) {
    const Circles bumps = fluffAlong(cr, c);
    massPath(cr, c, bumps);
}

void drawWholeBeard(cairo_t* cr, const Customer& c) {
    const Circles bumps = fluffAlong(cr, c);
    // Every outline first, then every fill, so the edge shows only round the
    // whole mass.
    massPath(cr, c, bumps);
    setColour(cr, beardLine(c));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    for (const auto& b : bumps) circlePath(cr, b[0], b[1], b[2]);
    setColour(cr, c.beard);
    cairo_fill(cr);
    wholeBeardPath(cr, c);
    cairo_fill(cr);
    cairo_save(cr);
    massPath(cr, c, bumps);
    cairo_clip(cr);
    hairTexture(cr, c, c.beardTexture, c.cx - c.beardHalf - 30, c.beardBottom - 20,
                c.cx + c.beardHalf + 30, c.sideTop + 30, static_cast<unsigned>(c.number) * 7u);
    cairo_restore(cr);
    // The smile shows through the beard, just under the moustache, so the
    // customer looks friendly even before his beard is trimmed.
    mouthHole(cr, c, 8);
    cairo_translate(cr, 0, -kBeardMouthDrop);
    setColour(cr, beardLine(c));
    cairo_fill(cr);
    cairo_translate(cr, 0, kBeardMouthDrop);
    drawMouth(cr, c, Finish::InChair, kBeardMouthDrop);
    bushyMoustache(cr, c);
}

void drawBeardRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds,
                     size_t index) {
    inRegion(cr, seeds, index, [&] { drawWholeBeard(cr, c); });
}

void drawStubbleRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds,
                       size_t index) {
    inRegion(cr, seeds, index, [&] {
        cairo_save(cr);
        clipToStubble(cr, c);
        stubbleDots(cr, c, 99u + static_cast<unsigned>(index), 1.0);
        clippings(cr, c, 7u + static_cast<unsigned>(index));
        cairo_restore(cr);
    });
}

}  // namespace draw
