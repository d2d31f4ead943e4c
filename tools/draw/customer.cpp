/*
 * Reads the customer records into Customer values and paints a customer's body and head from those
 * numbers. The loader fills one Customer per record, a lookup finds one by number, and a
 * recolouring step makes the copy used for shared pictures. Painting runs from back to front, so
 * each part hides the inner edges of the one before: body, hair, ears, face, blush, nose, fringe,
 * then mouth, brows and glasses. The face and beard outline functions only build a path, leaving
 * the caller to fill it or clip to it.
 */
#include "customer.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A missing key gives an empty list. Each word is split at its first comma, so "120,340" becomes
// the point (120, 340). std::stod throws when either half does not start with a number.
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

// Draws a unit circle under a moved, turned and stretched matrix. The matrix is restored before
// anything is stroked, because a stroke made under the stretched one would come out thicker along
// one axis. Both radii must be non-zero, or cairo puts the context into an error state.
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

// Each ear is centred 6 inside the cheek half-width, so the face painted later hides its inner
// part. With cheekHalf 150 the centres lie 144 either side of cx.
void drawEars(cairo_t* cr, const Customer& c) {
    for (int side : {-1, 1}) {
        const double x = c.cx + side * (c.cheekHalf - 6);
        ellipsePath(cr, x, c.earY, c.earSize * 0.62, c.earSize, side * 0.15);
        fillAndOutline(cr, c.skin, c.outline(), 6);
        setColour(cr, shade(c.skin, 0.8));
        cairo_set_line_width(cr, 6);
        cairo_new_sub_path(cr);
        // The fold is an arc of 216 degrees bulging away from the head. The right ear runs from
        // -108 to 108 degrees through 0; the left runs from 72 to 288 through 180, its mirror
        // image.
        cairo_arc(cr, x + side * 4, c.earY, c.earSize * 0.38, side > 0 ? -0.6 * kPi : 0.4 * kPi,
                  side > 0 ? 0.6 * kPi : 1.6 * kPi);
        cairo_stroke(cr);
    }
}

void drawNose(cairo_t* cr, const Customer& c) {
    const double s = c.noseSize;
    // Any shape word other than "long" gets the round nose.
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

// The patches are centred 62 inside cheekHalf and reach 42 to each side, so they end 20 short of
// it.
void drawBlush(cairo_t* cr, const Customer& c, double strength) {
    setColour(cr, withAlpha(c.blush, strength));
    for (int side : {-1, 1}) {
        ellipsePath(cr, c.cx + side * (c.cheekHalf - 62), c.noseY - 10, 42, 26);
        cairo_fill(cr);
    }
}

}  // namespace

// Customers keep the order of the file, and a repeated number is not rejected. The second argument
// of number() picks one value from a key that holds several.
std::vector<Customer> loadCustomers(const std::filesystem::path& path) {
    std::vector<Customer> out;
    for (const Record& r : readRecords(path)) {
        if (r.kind != "customer") r.error("customers.txt holds customer records only");
        Customer c;
        // A record without a name, or with one that does not start with a number, ends the load
        // with a standard exception from at() or stoi().
        c.number = std::stoi(r.names.at(0));
        c.cx = r.number("centre");
        c.chinY = r.number("chin");
        // Jaw, cheek and temple give the half-width first and the height second. From the ear on,
        // the keys put the height first, so the two orders must not be mixed up.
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
        // Only the exact word "yes" counts as true. Without the key the mouth is on the face,
        // while glasses are off.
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
        c.frame = r.has("frame") ? r.colour("frame") : Rgba{0.2, 0.2, 0.25, 1};
        c.backdrop = r.colour("backdrop");
        // Without this key sharedBeard keeps its default black, so the flag has to be tested
        // before the colour is used.
        c.hasSharedBeard = r.has("shared_beard");
        if (c.hasSharedBeard) c.sharedBeard = r.colour("shared_beard");
        // The order of the pairs matters: layers.txt names a region by its place in the list,
        // counted from 1.
        c.beardSeeds = seeds(r, "beard_regions");
        c.stubbleSeeds = seeds(r, "stubble_regions");
        out.push_back(c);
    }
    return out;
}

// The result refers into `all`, so that vector must outlive it and not be resized meanwhile. With
// duplicate numbers the first one wins.
const Customer& customerNumber(const std::vector<Customer>& all, int number) {
    for (const Customer& c : all)
        if (c.number == number) return c;
    throw std::runtime_error("customers.txt has no customer " + std::to_string(number));
}

// Safe to call for any customer, as one without a shared beard comes back unchanged. The outline
// colour is worked out from the skin, so replacing the skin changes the outlines too.
Customer sharedLook(const Customer& c) {
    if (!c.hasSharedBeard) return c;
    Customer look = c;
    look.beard = c.sharedBeard;
    look.skin = shade(c.sharedBeard, 1.6);
    look.grizzled = true;
    return look;
}

// The points run from the chin up the right side to the crown and down the left, mirrored about
// cx.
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

// Runs down the right side, under the chin and up the left, then back along the cheek line and
// under the nose. `spread` pushes out the sides, jaw and chin but not the moustache edge: with
// cheekHalf 150 and spread 10 the sides lie 160 from cx and the chin edge drops by 10. There is no
// hole for the mouth; mouthHole builds that path.
void beardZonePath(cairo_t* cr, const Customer& c, double spread) {
    const double x = c.cx, m = c.mouthHalf + 30;
    const double side = c.cheekHalf + spread;
    // The moustache edge sits 5 to 12 above this height, which puts it above the bottom of the
    // nose.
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
    // The sides and bottom run 20 beyond a 640-wide picture, so their outline stays out of sight.
    // Only the neckline follows `x`.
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
    // The neck reaches from 200 to 20 above the chin. The cape hides its lower end and the face
    // its top.
    fillAndOutline(cr, shade(c.skin, 0.9), c.outline(), 6);
    // The striped cape over the shoulders.
    capePath(cr, x);
    cairo_save(cr);
    fillAndOutline(cr, c.cape, shade(c.cape, 0.45), 7);
    cairo_restore(cr);
    cairo_save(cr);
    capePath(cr, x);
    cairo_clip(cr);
    setColour(cr, c.capeStripe);
    // Each stripe leans 150 to the right on its way up, so the count must start below zero: stripe
    // -2 begins at x = -140 but reaches x = 10 to 32 at the top. All stripes form one path, filled
    // once.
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
    // The clip is 3 narrower than the neck on each side, so the shadow stops where the inner edge
    // of the neck's 6-wide outline begins.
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
    // One curve is stroked three times, so the path has to be preserved. White at 28 over grey at
    // 40 leaves a grey rim of 6 on each side.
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

// The order matters: back hair, then ears, then the face over their inner halves, and the fringe
// last so that it falls over the forehead.
void drawHead(cairo_t* cr, const Customer& c, Finish finish) {
    const bool neat = finish == Finish::Finished;
    drawHair(cr, c, false, neat);
    drawEars(cr, c);
    facePath(cr, c);
    fillAndOutline(cr, c.skin, c.outline(), 7);
    drawBlush(cr, c, finish == Finish::Finished ? 0.65 : 0.45);
    drawNose(cr, c);
    drawHair(cr, c, true, neat);
}

// Eyes and beard are not drawn here; a caller wanting them adds them afterwards, as the portrait
// in groups.cpp does. Brows come before the glasses so that the frames lie on top.
void drawCustomer(cairo_t* cr, const Customer& c, Finish finish, bool withBrows, bool withMouth) {
    drawBody(cr, c);
    drawHead(cr, c, finish);
    if (withMouth) drawMouth(cr, c, finish);
    if (withBrows) drawBrows(cr, c);
    drawGlasses(cr, c);
}

}  // namespace draw
