// The parts of a face that show how the customer feels: mouth, lips, brows,
// glasses and eyes, each a layer of its own or part of his picture.
#include <array>
#include <cmath>
#include <stdexcept>

#include "customer.h"

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The turn is in radians and is applied outside the stretch, so the ellipse tilts as a whole
// instead of being skewed.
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
    // Without a new sub-path cairo would draw a straight line from the current point to the start
    // of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// The open smile: its corners lifted well above its middle, a wide top edge
// over a row of teeth and a deep round bottom over the tongue.
struct Smile {
    // `w` is half the width and `lift` the height of the corners above `y`. `depth` places the
    // control points of the bottom curve, so the mouth itself reaches less far down.
    double x, y, w, lift, depth;
};

// The finished smile is 8% wider and deeper. The lift follows the width: mouthHalf 100 gives w 100
// and lift 30 in the chair, w 108 and lift 32.4 when finished. `drop` moves the whole smile
// without changing its shape.
Smile smileOf(const Customer& c, Finish finish, double drop) {
    const bool finished = finish == Finish::Finished;
    const double w = c.mouthHalf * (finished ? 1.08 : 1.0);
    return {c.cx, c.mouthY - drop, w, w * 0.3, finished ? 50.0 : 44.0};
}

// Both edges run from corner to corner and sag towards their control points. With lift 30 and
// depth 44 the corners are 30 above y, the middle of the top edge about 11 above, and the lowest
// point 25.5 below.
void smilePath(cairo_t* cr, const Smile& s) {
    const double x = s.x, y = s.y, w = s.w, top = y + s.lift;
    cairo_move_to(cr, x - w, top);
    cairo_curve_to(cr, x - w * 0.55, y + s.lift * 0.15, x + w * 0.55, y + s.lift * 0.15, x + w,
                   top);
    cairo_curve_to(cr, x + w * 0.85, y - s.depth, x - w * 0.85, y - s.depth, x - w, top);
    cairo_close_path(cr);
}

}  // namespace

void drawMouth(cairo_t* cr, const Customer& c, Finish finish, double drop) {
    const Smile s = smileOf(c, finish, drop);
    smilePath(cr, s);
    fillAndOutline(cr, shade(c.lips, 0.5), c.outline(), 6);
    // Teeth along the top edge and the tongue in the bottom.
    cairo_save(cr);
    // The same outline is built again as a clip, which lets the teeth and tongue be plain shapes
    // that overrun the mouth.
    smilePath(cr, s);
    cairo_clip(cr);
    setColour(cr, {1, 1, 1, 1});
    // The teeth reach from 9 below y to 3 above the corners. The clip gives them their curved top,
    // while the bottom edge stays straight.
    cairo_rectangle(cr, s.x - s.w, s.y - 9, 2 * s.w, s.lift + 12);
    cairo_fill(cr);
    setColour(cr, {0.97, 0.45, 0.5, 1});
    // With depth 44 the tongue is centred 27 below y and its top is 10 below, just under the
    // teeth. The clip cuts off its lower part.
    ellipsePath(cr, s.x + 4, s.y - s.depth * 0.75 + 6, s.w * 0.46, 17);
    cairo_fill(cr);
    cairo_restore(cr);
    // Dimples curling round the lifted corners.
    setColour(cr, c.outline());
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        const double cx = s.x + side * (s.w + 3), top = s.y + s.lift;
        cairo_move_to(cr, cx - side * 2, top + 9);
        cairo_curve_to(cr, cx + side * 8, top + 5, cx + side * 8, top - 4, cx + side * 1, top - 9);
        cairo_stroke(cr);
    }
    // The line cap stays set on the context, so it is put back for whatever is drawn next.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Always measured from the undropped smile in the chair, so the opening does not depend on how the
// mouth is drawn. Even with `grow` 0 a margin of 12 remains: for mouthHalf 100 the corners lie 112
// from the middle and the bottom about 44 below mouthY, against 25.5 for the smile itself.
void mouthHole(cairo_t* cr, const Customer& c, double grow) {
    const Smile s = smileOf(c, Finish::InChair, 0);
    const double m = 12 + grow, top = s.y + s.lift;
    splinePath(cr,
               {{s.x - s.w - m, top + 8},
                {s.x - s.w * 0.55, s.y + s.lift * 0.6 + m},
                {s.x, s.y + s.lift * 0.4 + m},
                {s.x + s.w * 0.55, s.y + s.lift * 0.6 + m},
                {s.x + s.w + m, top + 8},
                {s.x + s.w * 0.62, s.y - s.depth * 0.62 - m * 0.8},
                {s.x, s.y - s.depth * 0.72 - m},
                {s.x - s.w * 0.62, s.y - s.depth * 0.62 - m * 0.8}},
               true, 1.0);
}

void drawAfterShaveLips(cairo_t* cr, const Customer& c) {
    // Closed lips in a broad smile: the line between them dips in the middle
    // and rises to the corners.
    const double x = c.cx, y = c.mouthY, w = c.mouthHalf + 4, lift = w * 0.3;
    // Two curves meet at y + 18 between control points at y + 26, which makes the notch in the
    // middle of the upper lip. The third curve closes the lower lip.
    cairo_move_to(cr, x - w, y + lift);
    cairo_curve_to(cr, x - w * 0.6, y + lift + 16, x - 14, y + 26, x, y + 18);
    cairo_curve_to(cr, x + 14, y + 26, x + w * 0.6, y + lift + 16, x + w, y + lift);
    cairo_curve_to(cr, x + w * 0.7, y - 36, x - w * 0.7, y - 36, x - w, y + lift);
    cairo_close_path(cr);
    fillAndOutline(cr, c.lips, c.outline(), 6);
    setColour(cr, shade(c.lips, 0.55));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The line starts 4 inside each corner. With a half-width of 100 its ends are 28 above y and
    // its middle about 1 above.
    cairo_move_to(cr, x - w + 4, y + lift - 2);
    cairo_curve_to(cr, x - w * 0.4, y - 8, x + w * 0.4, y - 8, x + w - 4, y + lift - 2);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColour(cr, withAlpha({1, 1, 1, 1}, 0.7));
    ellipsePath(cr, x - w * 0.35, y - 16, 14, 6, -0.2);
    cairo_fill(cr);
}

// The first pass strokes both brows 8 wider in a dark shade, the second in the brow colour,
// leaving a rim of 4 along each edge. A positive browTilt lowers the inner ends, while the outer
// ends stay 6 below browY.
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

// Does nothing for a customer without glasses, so callers need not check. The tinted lenses go
// first and the frames over their edges.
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
        // The side arm runs from the outer rim to 4 inside the cheek half-width, rising by 8.
        cairo_move_to(cr, c.eye(side).x + side * r, c.eyeY + 6);
        cairo_line_to(cr, c.cx + side * (c.cheekHalf - 4), c.eyeY + 14);
        cairo_stroke(cr);
    }
    // The bridge joins the two inner rims, so eyeGap must be larger than r. With eyeGap 70 and
    // eyeSize 40, r is 52 and the ends lie 18 either side of cx.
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
        // The light end of the gradient sits below the centre of the iris, so the iris brightens
        // towards the bottom and darkens towards its rim.
        cairo_pattern_t* g =
            cairo_pattern_create_radial(ix, iy - s * 0.25, s * 0.1, ix, iy, s * 0.6);
        const Rgba light = shade(c.iris, 1.35), deep = shade(c.iris, 0.75);
        cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, g);
        // The circle is kept so that the dark rim can be stroked along the same path.
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this gives up only the one
        // created above.
        cairo_pattern_destroy(g);
        setColour(cr, shade(c.iris, 0.4));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        circlePath(cr, ix, iy, s * 0.32);
        setColour(cr, {0.06, 0.05, 0.05, 1});
        cairo_fill(cr);
        // Two bright glints and a soft shine make the eyes sparkle.
        setColour(cr, {1, 1, 1, 1});
        // The glints are not mirrored with `side`: both eyes have the large one at the upper
        // right, as if lit by the same lamp.
        circlePath(cr, ix + s * 0.2, iy + s * 0.22, s * 0.2);
        cairo_fill(cr);
        circlePath(cr, ix - s * 0.22, iy - s * 0.22, s * 0.09);
        cairo_fill(cr);
        setColour(cr, withAlpha({1, 1, 1, 1}, 0.45));
        cairo_set_line_width(cr, s * 0.08);
        cairo_new_sub_path(cr);
        // The shine runs from 108 to 171 degrees, at the upper left, with a radius between that of
        // the pupil (0.32) and the iris (0.6).
        cairo_arc(cr, ix, iy, s * 0.45, 0.6 * kPi, 0.95 * kPi);
        cairo_stroke(cr);
    }
}

void drawEyesClosed(cairo_t* cr, const Customer& c) {
    const double s = c.eyeSize;
    for (int side : {-1, 1}) {
        const Point e = c.eye(side);
        // The lid, in skin colour, then the lash line as a happy upturned
        // arc, so a blink reads as a smile.
        ellipsePath(cr, e.x, e.y, s * 0.88, s * 1.02);
        // The lid is slightly larger than the white of the open eye: for eyeSize 50 it measures 44
        // by 51 against 42.5 by 50.
        setColour(cr, c.skin);
        cairo_fill(cr);
        setColour(cr, {0.16, 0.1, 0.08, 1});
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The ends lie 0.28 of the eye size below the centre and the middle rises to about 0.25
        // above it. For eyeSize 40 that is 11 below and 10 above.
        cairo_move_to(cr, e.x - s * 0.78, e.y - s * 0.28);
        cairo_curve_to(cr, e.x - s * 0.45, e.y + s * 0.42, e.x + s * 0.45, e.y + s * 0.42,
                       e.x + s * 0.78, e.y - s * 0.28);
        cairo_stroke(cr);
        // One lash flicking up at the outer corner.
        cairo_set_line_width(cr, 5);
        // Multiplying by `side` sends the lash outwards on both eyes, from 0.7 to 0.98 of the eye
        // size.
        cairo_move_to(cr, e.x + side * s * 0.7, e.y - s * 0.1);
        cairo_line_to(cr, e.x + side * s * 0.98, e.y + s * 0.08);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
}

}  // namespace draw
