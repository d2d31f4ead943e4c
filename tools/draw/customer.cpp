/*
 * Turns customer records into Customer values and paints the parts of a customer with cairo from
 * the measures they hold. loadCustomers fills the values, and the drawing functions take them by
 * const reference, so what shows depends on those numbers and on the order of the calls. Later
 * parts cover earlier ones: drawCustomer paints the body, then the head, then mouth, brows and
 * glasses, and drawHead calls drawHair twice, once behind the face and once in front. facePath,
 * beardZonePath, capePath and the small shape helpers just add to cairo's current path and leave
 * the painting to their caller.
 */
#include "customer.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A missing key gives an empty list, so a record may leave its regions out. Each word is split at
// its first comma: "120,85" becomes the point (120, 85). std::stod throws when either half does
// not start with a number.
std::vector<Point> seeds(const Record& r, const std::string& key) {
    std::vector<Point> points;
    if (!r.has(key)) return points;
    for (const std::string& w : r.words(key)) {
        const size_t comma = w.find(',');
        if (comma == std::string::npos) r.error("'" + key + "' wants x,y pairs");
        points.push_back({std::stod(w.substr(0, comma)), std::stod(w.substr(comma + 1))});
    }
    return points;
}

// Adds a unit circle under a moved, turned and scaled matrix. cairo fixes path points as they are
// added, so restoring the matrix keeps the ellipse while a later stroke gets an even width.
// Neither radius may be zero, as cairo_scale would then put the context into an error state.
// `turn` is in radians.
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
    // Without a new sub-path cairo_arc would draw a straight line from the current point to the
    // circle, which would show when several circles share one path.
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
    // The stroke straddles the outline and the fill then covers its inner half, so a `width` of 6
    // needs a pen of 12 to leave a rim of 6 outside. The circles all run the same way round, so
    // with cairo's default winding rule their overlaps fill without holes.
    cairo_set_line_width(cr, 2 * width);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

// Spaces `count` circles evenly by angle along an ellipse, with both end angles, in degrees,
// included. For example, 15 circles from -15 to 195 stand 15 degrees apart, and the eighth is at
// 90, the top. The seed fixes where the generator for the varied radii starts.
std::vector<std::array<double, 3>> arcOfCircles(double cx, double cy, double rx, double ry,
                                                double from, double to, int count, double radius,
                                                unsigned seed) {
    Random rnd(seed);
    std::vector<std::array<double, 3>> out;
    for (int i = 0; i < count; ++i) {
        // A count of 1 would divide by zero; the divisor is held at 1 or more, and the single
        // circle lands at `from`.
        const double a = (from + (to - from) * i / std::max(1, count - 1)) * kPi / 180;
        out.push_back(
            {cx + rx * std::cos(a), cy + ry * std::sin(a), radius * rnd.range(0.85, 1.15)});
    }
    return out;
}

void hairCurly(cairo_t* cr, const Customer& c, bool front) {
    const Rgba line = shade(c.hair, 0.45);
    if (!front) {
        // The top of this ring lies 30 above the crown (templeY - 10 plus crownY - templeY + 40),
        // so the hair rises over the face that is later painted on it. Its ends dip 15 degrees
        // below the horizontal on both sides.
        auto back = arcOfCircles(c.cx, c.templeY - 10, c.templeHalf + 12, c.crownY - c.templeY + 40,
                                 -15, 195, 15, 46, 11);
        fluffyMass(cr, back, c.hair, line, 6);
        return;
    }
    // Here the two offsets of 10 cancel out, so the middle circle is centred exactly at crownY and
    // the fringe covers the top edge of the face.
    auto fringe = arcOfCircles(c.cx, c.templeY + 10, c.templeHalf - 5, c.crownY - c.templeY - 10, 8,
                               172, 11, 36, 12);
    fluffyMass(cr, fringe, c.hair, line, 6);
    // Curl marks so the mass reads as curls.
    setColour(cr, shade(c.hair, 0.6));
    cairo_set_line_width(cr, 5);
    // The marks reuse the fringe circles, so they follow the varied radii. All arcs go into one
    // path and are stroked once; the new sub-paths keep them from being joined up.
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
    // The outline climbs from the left temple, peaks off centre 95 above the crown, comes down to
    // the right temple and returns along the hairline, 40 to 75 below the crown.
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
        // The strands start at -90, -35, 20 and 75 from the centre. Each ends 95 further right and
        // 92 higher than it began, and each one sits 6 lower than the last.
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
        // The ring leaves its middle open, so one large circle joins the cloud to close it. It
        // must be added before fluffyMass, so that its outline is hidden along with the others.
        cloud.push_back({c.cx, c.templeY + 60, c.templeHalf + 30});
        fluffyMass(cr, cloud, c.hair, line, 6);
        setColour(cr, shade(c.hair, 1.35));
        cairo_set_line_width(cr, 5);
        // `ring` is used rather than `cloud`, so the large middle circle gets no curl mark.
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
    // A bald head has nothing behind the face, so the back pass draws nothing; the side tufts and
    // the shine belong to the front pass.
    if (!front) return;
    const Rgba line = shade(c.hair, 0.5);
    for (int side : {-1, 1}) {
        std::vector<std::array<double, 3>> tuft;
        // Going up, the circles shrink through 30, 27, 24 and 21 while moving 4 inwards and 34
        // upwards each time. `side` mirrors the tuft.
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

// Both passes go through the same choice of style, and each style decides what its back and front
// are. The names must match exactly. Since drawHead asks for the back first, an unknown style
// throws before the face is painted, but after drawCustomer has already drawn the body.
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

void drawEars(cairo_t* cr, const Customer& c) {
    for (int side : {-1, 1}) {
        // The ear is centred just inside the cheekbone, and drawHead paints the face afterwards,
        // so the inner part of the ear disappears behind it.
        const double x = c.cx + side * (c.cheekHalf - 6);
        ellipsePath(cr, x, c.earY, c.earSize * 0.62, c.earSize, side * 0.15);
        fillAndOutline(cr, c.skin, c.outline(), 6);
        setColour(cr, shade(c.skin, 0.8));
        cairo_set_line_width(cr, 6);
        cairo_new_sub_path(cr);
        // The fold bulges away from the face on both sides. The right arc runs from -108 to 108
        // degrees, and its mirror image runs from 72 to 288.
        cairo_arc(cr, x + side * 4, c.earY, c.earSize * 0.38, side > 0 ? -0.6 * kPi : 0.4 * kPi,
                  side > 0 ? 0.6 * kPi : 1.6 * kPi);
        cairo_stroke(cr);
    }
}

// Any shape other than "long" gives the round nose. With a size of 40 the long one has its points
// from 64 above noseY down to 30 below it, and the highlight sits 12 left of and 12 above the
// centre.
void drawNose(cairo_t* cr, const Customer& c) {
    const double s = c.noseSize;
    if (c.noseShape == "long") {
        splinePath(cr,
                   {{c.cx - s * 0.45, c.noseY + s * 1.6},
                    {c.cx + s * 0.45, c.noseY + s * 1.6},
                    {c.cx + s * 0.9, c.noseY - s * 0.2},
                    {c.cx, c.noseY - s * 0.75},
                    {c.cx - s * 0.9, c.noseY - s * 0.2}},
                   true);
    } else {
        ellipsePath(cr, c.cx, c.noseY, s, s * 0.85);
    }
    fillAndOutline(cr, shade(c.skin, 0.93), c.outline(), 6);
    setColour(cr, withAlpha(shade(c.skin, 1.6), 0.85));
    circlePath(cr, c.cx - s * 0.3, c.noseY + s * 0.3, s * 0.22);
    cairo_fill(cr);
}

void drawBlush(cairo_t* cr, const Customer& c, double strength) {
    setColour(cr, withAlpha(c.blush, strength));
    for (int side : {-1, 1}) {
        // The patch is centred 62 inside the cheekbone and reaches 42 to each side, so it ends 20
        // short of the cheekbone's half width.
        ellipsePath(cr, c.cx + side * (c.cheekHalf - 62), c.noseY - 10, 42, 26);
        cairo_fill(cr);
    }
}

}  // namespace

// Builds one Customer per record, in file order. Mind the order of paired values: jaw, cheek and
// temple give the half width first and the height second, while ear, mouth and nose give the
// height first. Duplicate numbers are not refused here.
std::vector<Customer> loadCustomers(const std::filesystem::path& path) {
    std::vector<Customer> out;
    for (const Record& r : readRecords(path)) {
        if (r.kind != "customer") r.error("customers.txt holds customer records only");
        Customer c;
        // The number is the record's first name; at() throws if there is none, and std::stoi
        // throws if it is not numeric.
        c.number = std::stoi(r.names.at(0));
        c.cx = r.number("centre");
        c.chinY = r.number("chin");
        c.jawHalf = r.number("jaw", 0);
        c.jawY = r.number("jaw", 1);
        c.cheekHalf = r.number("cheek", 0);
        c.cheekY = r.number("cheek", 1);
        c.templeHalf = r.number("temple", 0);
        c.templeY = r.number("temple", 1);
        c.crownY = r.number("crown");
        c.earY = r.number("ear", 0);
        c.earSize = r.number("ear", 1);
        c.mouthY = r.number("mouth", 0);
        c.mouthHalf = r.number("mouth", 1);
        c.noseY = r.number("nose", 0);
        c.noseSize = r.number("nose", 1);
        c.noseShape = r.word("nose_shape", "round");
        c.eyeY = r.number("eyes", 0);
        c.eyeGap = r.number("eyes", 1);
        c.eyeSize = r.number("eyes", 2);
        c.browY = r.number("brows", 0);
        c.browTilt = r.number("brows", 1);
        c.browThick = r.number("brows", 2);
        c.beardBottom = r.number("beard_bottom", 0);
        c.beardBottomHalf = r.number("beard_bottom", 1);
        c.beardHalf = r.number("beard_width");
        c.sideTop = r.number("sideburns");
        c.cheekLow = r.number("cheek_line");
        c.fluff = r.number("fluff");
        c.beardTexture = r.word("beard_texture");
        c.hairStyle = r.word("hair_style");
        // The exact word "yes" switches the mouth on, and so does leaving the key out. Any other
        // word switches it off.
        c.mouthOnFace = r.word("mouth_on_face", "yes") == "yes";
        c.glasses = r.word("glasses", "no") == "yes";
        c.skin = r.colour("skin");
        c.blush = r.colour("blush");
        c.hair = r.colour("hair");
        c.brow = r.colour("brow");
        c.beard = r.colour("beard");
        c.iris = r.colour("iris");
        c.cape = r.colour("cape");
        c.capeStripe = r.colour("cape_stripe");
        c.lips = r.colour("lips");
        // The frame colour may be left out, for instance for a customer without glasses; a dark
        // grey then stands in.
        c.frame = r.has("frame") ? r.colour("frame") : Rgba{0.2, 0.2, 0.25, 1};
        c.backdrop = r.colour("backdrop");
        c.hasSharedBeard = r.has("shared_beard");
        if (c.hasSharedBeard) c.sharedBeard = r.colour("shared_beard");
        c.beardSeeds = seeds(r, "beard_regions");
        c.stubbleSeeds = seeds(r, "stubble_regions");
        out.push_back(c);
    }
    return out;
}

// Returns a reference into `all`, so the vector must outlive it and must not be changed meanwhile.
// The first match wins if a number occurs twice.
const Customer& customerNumber(const std::vector<Customer>& all, int number) {
    for (const Customer& c : all)
        if (c.number == number) return c;
    throw std::runtime_error("customers.txt has no customer " + std::to_string(number));
}

// Works on a copy, so the customer's own colours stay as they were. Changing `skin` also changes
// what outline() returns, because that is worked out from the skin at each call.
Customer sharedLook(const Customer& c) {
    if (!c.hasSharedBeard) return c;
    Customer look = c;
    look.beard = c.sharedBeard;
    look.skin = shade(c.sharedBeard, 1.6);
    return look;
}

// Runs from the chin up the right side, over the crown and down the left. The half widths are used
// on both sides of cx, so the face is symmetrical.
void facePath(cairo_t* cr, const Customer& c) {
    const double x = c.cx;
    splinePath(cr,
               {{x, c.chinY},
                {x + c.jawHalf, c.jawY},
                {x + c.cheekHalf, c.cheekY},
                {x + c.templeHalf, c.templeY},
                {x, c.crownY},
                {x - c.templeHalf, c.templeY},
                {x - c.cheekHalf, c.cheekY},
                {x - c.jawHalf, c.jawY}},
               true, 1.0);
}

// `spread` pushes the outer edge out past the cheeks, jaw and chin: at 10 the two chin points lie
// 10 below chinY. The points at the cheek line and under the nose ignore it, so the zone does not
// creep up the face. With a mouthHalf of 50, m is 80 and the cheek line points stand 100 from the
// centre.
void beardZonePath(cairo_t* cr, const Customer& c, double spread) {
    const double x = c.cx, m = c.mouthHalf + 30;
    const double side = c.cheekHalf + spread;
    const double under = c.noseY - c.noseSize * 0.7;
    splinePath(cr,
               {{x + side, c.sideTop},
                {x + side + spread * 0.3, c.jawY + 40},
                {x + c.jawHalf + spread, c.jawY - 30},
                {x + 40, c.chinY - spread},
                {x - 40, c.chinY - spread},
                {x - c.jawHalf - spread, c.jawY - 30},
                {x - side - spread * 0.3, c.jawY + 40},
                {x - side, c.sideTop},
                {x - side + 40, c.sideTop - 30},
                {x - m - 20, c.cheekLow},
                {x - m + 12, under + 5},
                {x, under + 12},
                {x + m - 12, under + 5},
                {x + m + 20, c.cheekLow},
                {x + side - 40, c.sideTop - 30}},
               true, 0.9);
}

// The cape over the shoulders, whose neckline is centred on `x`.
void capePath(cairo_t* cr, double x) {
    // The cape starts and ends at y -20 and runs from x -20 to 660. The neckline is level at 275,
    // from 95 left to 95 right of `x`.
    cairo_move_to(cr, -20, -20);
    cairo_line_to(cr, -20, 150);
    cairo_curve_to(cr, -20, 250, x - 230, 270, x - 95, 275);
    cairo_line_to(cr, x + 95, 275);
    cairo_curve_to(cr, x + 230, 270, 660, 250, 660, 150);
    cairo_line_to(cr, 660, -20);
    cairo_close_path(cr);
}

void drawBody(cairo_t* cr, const Customer& c) {
    const double x = c.cx;
    // Neck.
    cairo_rectangle(cr, x - 78, 200, 156, c.chinY + 20 - 200);
    fillAndOutline(cr, shade(c.skin, 0.9), c.outline(), 6);
    // The striped cape over the shoulders.
    capePath(cr, x);
    cairo_save(cr);
    fillAndOutline(cr, c.cape, shade(c.cape, 0.45), 7);
    cairo_restore(cr);
    cairo_save(cr);
    // The cape path is built again because cairo_clip needs it as the current path and then clears
    // it. The clip holds the stripes inside the cape until the restore.
    capePath(cr, x);
    cairo_clip(cr);
    setColour(cr, c.capeStripe);
    // The stripes are 22 wide, 70 apart and lean 150 to the right: number 0 covers x 0 to 22 at
    // the foot and 150 to 172 at y 300. Starting at -6 keeps the left side covered in spite of the
    // lean.
    for (int i = -6; i < 12; ++i) {
        cairo_move_to(cr, i * 70, -20);
        cairo_line_to(cr, i * 70 + 22, -20);
        cairo_line_to(cr, i * 70 + 22 + 150, 300);
        cairo_line_to(cr, i * 70 + 150, 300);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // A shadow under the chin, then the white towel wrapped round the neck.
    cairo_save(cr);
    // This clip is 3 narrower than the neck on each side and ends 10 above the chin, so the shadow
    // ellipse cannot spill past the sides of the neck.
    cairo_rectangle(cr, x - 75, 250, 150, c.chinY + 10 - 250);
    cairo_clip(cr);
    ellipsePath(cr, x, c.chinY + 4, c.jawHalf * 0.7, 30);
    setColour(cr, withAlpha(shade(c.skin, 0.6), 0.45));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, x - 128, 292);
    cairo_curve_to(cr, x - 80, 250, x + 80, 250, x + 128, 292);
    setColour(cr, {0.45, 0.45, 0.5, 1});
    cairo_set_line_width(cr, 40);
    // The same curve is stroked with a pen of 40 and then one of 28, which leaves a dark rim of 6
    // along both edges of the towel. Preserving the path avoids building it again.
    cairo_stroke_preserve(cr);
    setColour(cr, {0.99, 0.99, 0.97, 1});
    cairo_set_line_width(cr, 28);
    cairo_stroke_preserve(cr);
    setColour(cr, {0.86, 0.9, 0.95, 1});
    cairo_set_line_width(cr, 6);
    cairo_translate(cr, 0, -7);
    cairo_stroke(cr);
    cairo_translate(cr, 0, 7);
}

// The order does the layering: back hair, ears, face, blush, nose, front hair. Moving the face
// earlier would leave the ears and the back hair lying on top of it. `finish` changes nothing here
// but the strength of the blush.
void drawHead(cairo_t* cr, const Customer& c, Finish finish) {
    drawHair(cr, c, false);
    drawEars(cr, c);
    facePath(cr, c);
    fillAndOutline(cr, c.skin, c.outline(), 7);
    drawBlush(cr, c, finish == Finish::Finished ? 0.65 : 0.45);
    drawNose(cr, c);
    drawHair(cr, c, true);
}

void drawMouth(cairo_t* cr, const Customer& c, Finish finish, double drop) {
    // y points up, so subtracting `drop` moves the mouth down. A finished customer smiles about a
    // tenth wider.
    const double x = c.cx, y = c.mouthY - drop, w = c.mouthHalf * (finish == Finish::Finished ? 1.1 : 1.0);
    const double depth = finish == Finish::Finished ? 48 : 38;
    cairo_move_to(cr, x - w, y + 10);
    cairo_curve_to(cr, x - w * 0.5, y + 2, x + w * 0.5, y + 2, x + w, y + 10);
    // A curve does not reach its control points: with a depth of 38 the lower lip bottoms out at y
    // - 26, and with 48 at y - 33.5.
    cairo_curve_to(cr, x + w * 0.8, y - depth, x - w * 0.8, y - depth, x - w, y + 10);
    cairo_close_path(cr);
    fillAndOutline(cr, shade(c.lips, 0.55), c.outline(), 6);
    // Teeth and tongue.
    cairo_save(cr);
    cairo_move_to(cr, x - w, y + 10);
    cairo_curve_to(cr, x - w * 0.5, y + 2, x + w * 0.5, y + 2, x + w, y + 10);
    cairo_curve_to(cr, x + w * 0.8, y - depth, x - w * 0.8, y - depth, x - w, y + 10);
    cairo_close_path(cr);
    // The teeth and the tongue are larger than the opening, so both depend on this clip. With a
    // depth of 38 the tongue reaches down to y - 52, well below the lip. The restore must come
    // before the creases, which lie outside the mouth.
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

// A closed mouth in place of the open one from drawMouth, with no finish or drop. The upper lip is
// two curves meeting in a dip at y + 22, and the corners lie 6 beyond mouthHalf and above the
// middle of the mouth line, which gives a slight smile.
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
    // The first pass strokes both brows 8 wider in the darker shade, and the second covers them in
    // the brow colour, leaving a rim of 4 on each long edge.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass == 0 ? c.browThick + 8 : c.browThick);
        if (pass == 1) setColour(cr, c.brow);
        for (int side : {-1, 1}) {
            const Point e = c.eye(side);
            const double inner = e.x - side * c.eyeSize * 0.9,
                         outer = e.x + side * c.eyeSize * 0.95;
            // A positive browTilt lowers the end next to the nose; the outer end stays 6 below
            // browY.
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
    // The tint goes on before the frames, so the rims are not washed out by it.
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
    // The bridge joins the inner edges of the rims. With an eyeGap of 70 and an eyeSize of 40 the
    // radius is 52, so it runs from 18 left to 18 right of the centre; eyeGap must exceed the
    // radius or the ends change places.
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
        // The gradient's small inner circle sits lower than the iris centre, so the light part is
        // near the bottom, opposite the large glint.
        cairo_pattern_t* g = cairo_pattern_create_radial(ix, iy - s * 0.25, s * 0.1, ix, iy, s * 0.6);
        const Rgba light = shade(c.iris, 1.35), deep = shade(c.iris, 0.75);
        cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this one can be dropped straight
        // after use; without it each eye would leak a pattern.
        cairo_pattern_destroy(g);
        setColour(cr, shade(c.iris, 0.4));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        circlePath(cr, ix, iy, s * 0.32);
        setColour(cr, {0.06, 0.05, 0.05, 1});
        cairo_fill(cr);
        // Two bright glints and a soft shine make the eyes sparkle.
        setColour(cr, {1, 1, 1, 1});
        // These offsets do not use `side`, so the glints fall on the same side in both eyes
        // instead of being mirrored.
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
            // The lashes start close to the lid curve, whose lowest point is about 0.41 of the eye
            // size below the centre. With a size of 40 the middle lash starts 14.4 below the
            // centre and the outer two 9.6 below; the outer tips lean away from the middle.
            const double lx = e.x + k * s * 0.42, ly = e.y - s * 0.36 + std::abs(k) * s * 0.12;
            cairo_move_to(cr, lx, ly);
            cairo_line_to(cr, lx + k * s * 0.12, ly - s * 0.28);
            cairo_stroke(cr);
        }
    }
}

// Draws neither eyes nor beard, which a caller has to add itself. The customer's mouthOnFace is
// not consulted here: `withMouth` alone decides. Brows come before glasses so that the frames lie
// over them.
void drawCustomer(cairo_t* cr, const Customer& c, Finish finish, bool withBrows, bool withMouth) {
    drawBody(cr, c);
    drawHead(cr, c, finish);
    if (withMouth) drawMouth(cr, c, finish);
    if (withBrows) drawBrows(cr, c);
    drawGlasses(cr, c);
}

}  // namespace draw
