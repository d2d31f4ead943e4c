// The parts of a face that show how the customer feels: mouth, lips, brows,
// glasses and eyes, each a layer of its own or part of his picture.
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

}  // namespace

void drawMouth(cairo_t* cr, const Customer& c, Finish finish, double drop) {
    const double x = c.cx, y = c.mouthY - drop,
                 w = c.mouthHalf * (finish == Finish::Finished ? 1.1 : 1.0);
    const double depth = finish == Finish::Finished ? 48 : 38;
    cairo_move_to(cr, x - w, y + 10);
    cairo_curve_to(cr, x - w * 0.5, y + 2, x + w * 0.5, y + 2, x + w, y + 10);
    cairo_curve_to(cr, x + w * 0.8, y - depth, x - w * 0.8, y - depth, x - w, y + 10);
    cairo_close_path(cr);
    fillAndOutline(cr, shade(c.lips, 0.55), c.outline(), 6);
    // Teeth and tongue.
    cairo_save(cr);
    cairo_move_to(cr, x - w, y + 10);
    cairo_curve_to(cr, x - w * 0.5, y + 2, x + w * 0.5, y + 2, x + w, y + 10);
    cairo_curve_to(cr, x + w * 0.8, y - depth, x - w * 0.8, y - depth, x - w, y + 10);
    cairo_close_path(cr);
    cairo_clip(cr);
    setColour(cr, {1, 1, 1, 1});
    cairo_rectangle(cr, x - w, y - 6, 2 * w, 20);
    cairo_fill(cr);
    setColour(cr, {0.97, 0.45, 0.5, 1});
    ellipsePath(cr, x + 4, y - depth + 4, w * 0.45, 18);
    cairo_fill(cr);
    cairo_restore(cr);
    // Smile creases at the corners.
    setColour(cr, c.outline());
    cairo_set_line_width(cr, 5);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, x + side * (w + 4), y + 20);
        cairo_curve_to(cr, x + side * (w + 10), y + 12, x + side * (w + 10), y + 4,
                       x + side * (w + 4), y);
        cairo_stroke(cr);
    }
}

void drawAfterShaveLips(cairo_t* cr, const Customer& c) {
    const double x = c.cx, y = c.mouthY, w = c.mouthHalf;
    cairo_move_to(cr, x - w - 6, y + 8);
    cairo_curve_to(cr, x - w * 0.5, y + 34, x - 10, y + 30, x, y + 22);
    cairo_curve_to(cr, x + 10, y + 30, x + w * 0.5, y + 34, x + w + 6, y + 8);
    cairo_curve_to(cr, x + w * 0.7, y - 34, x - w * 0.7, y - 34, x - w - 6, y + 8);
    cairo_close_path(cr);
    fillAndOutline(cr, c.lips, c.outline(), 6);
    setColour(cr, shade(c.lips, 0.6));
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, x - w - 2, y + 8);
    cairo_curve_to(cr, x - w * 0.4, y - 4, x + w * 0.4, y - 4, x + w + 2, y + 8);
    cairo_stroke(cr);
    setColour(cr, withAlpha({1, 1, 1, 1}, 0.7));
    ellipsePath(cr, x - w * 0.35, y - 14, 14, 6, -0.2);
    cairo_fill(cr);
}

void drawBrows(cairo_t* cr, const Customer& c) {
    setColour(cr, shade(c.brow, 0.6));
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass == 0 ? c.browThick + 8 : c.browThick);
        if (pass == 1) setColour(cr, c.brow);
        for (int side : {-1, 1}) {
            const Point e = c.eye(side);
            const double inner = e.x - side * c.eyeSize * 0.9,
                         outer = e.x + side * c.eyeSize * 0.95;
            cairo_move_to(cr, inner, c.browY - c.browTilt);
            cairo_curve_to(cr, inner + side * 18, c.browY + 14, outer - side * 18, c.browY + 14,
                           outer, c.browY - 6);
            cairo_stroke(cr);
        }
    }
}

void drawGlasses(cairo_t* cr, const Customer& c) {
    if (!c.glasses) return;
    const double r = c.eyeSize * 1.3;
    setColour(cr, withAlpha({0.85, 0.95, 1, 1}, 0.35));
    for (int side : {-1, 1}) {
        circlePath(cr, c.eye(side).x, c.eyeY, r);
        cairo_fill(cr);
    }
    setColour(cr, c.frame);
    cairo_set_line_width(cr, 9);
    for (int side : {-1, 1}) {
        circlePath(cr, c.eye(side).x, c.eyeY, r);
        cairo_stroke(cr);
        cairo_move_to(cr, c.eye(side).x + side * r, c.eyeY + 6);
        cairo_line_to(cr, c.cx + side * (c.cheekHalf - 4), c.eyeY + 14);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, c.cx - c.eyeGap + r, c.eyeY + 4);
    cairo_curve_to(cr, c.cx - 15, c.eyeY + 22, c.cx + 15, c.eyeY + 22, c.cx + c.eyeGap - r,
                   c.eyeY + 4);
    cairo_stroke(cr);
}

void drawEyesOpen(cairo_t* cr, const Customer& c) {
    const double s = c.eyeSize;
    for (int side : {-1, 1}) {
        const Point e = c.eye(side);
        ellipsePath(cr, e.x, e.y, s * 0.85, s);
        fillAndOutline(cr, {1, 1, 1, 1}, {0.16, 0.1, 0.08, 1}, 6);
        // Big, dark-rimmed irises looking a little towards the middle: a
        // friendly, attentive look.
        const double ix = e.x - side * s * 0.06, iy = e.y - s * 0.1;
        circlePath(cr, ix, iy, s * 0.6);
        cairo_pattern_t* g =
            cairo_pattern_create_radial(ix, iy - s * 0.25, s * 0.1, ix, iy, s * 0.6);
        const Rgba light = shade(c.iris, 1.35), deep = shade(c.iris, 0.75);
        cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColour(cr, shade(c.iris, 0.4));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        circlePath(cr, ix, iy, s * 0.32);
        setColour(cr, {0.06, 0.05, 0.05, 1});
        cairo_fill(cr);
        // Two bright glints and a soft shine make the eyes sparkle.
        setColour(cr, {1, 1, 1, 1});
        circlePath(cr, ix + s * 0.2, iy + s * 0.22, s * 0.2);
        cairo_fill(cr);
        circlePath(cr, ix - s * 0.22, iy - s * 0.22, s * 0.09);
        cairo_fill(cr);
        setColour(cr, withAlpha({1, 1, 1, 1}, 0.45));
        cairo_set_line_width(cr, s * 0.08);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ix, iy, s * 0.45, 0.6 * kPi, 0.95 * kPi);
        cairo_stroke(cr);
    }
}

void drawEyesClosed(cairo_t* cr, const Customer& c) {
    const double s = c.eyeSize;
    for (int side : {-1, 1}) {
        const Point e = c.eye(side);
        // The lid, in skin colour, then the lash line as a gentle smile.
        ellipsePath(cr, e.x, e.y, s * 0.88, s * 1.02);
        setColour(cr, c.skin);
        cairo_fill(cr);
        setColour(cr, {0.16, 0.1, 0.08, 1});
        cairo_set_line_width(cr, 7);
        cairo_move_to(cr, e.x - s * 0.8, e.y);
        cairo_curve_to(cr, e.x - s * 0.4, e.y - s * 0.55, e.x + s * 0.4, e.y - s * 0.55,
                       e.x + s * 0.8, e.y);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 5);
        for (int k = -1; k <= 1; ++k) {
            const double lx = e.x + k * s * 0.42, ly = e.y - s * 0.36 + std::abs(k) * s * 0.12;
            cairo_move_to(cr, lx, ly);
            cairo_line_to(cr, lx + k * s * 0.12, ly - s * 0.28);
            cairo_stroke(cr);
        }
    }
}

}  // namespace draw
