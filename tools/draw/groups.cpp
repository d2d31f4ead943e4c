#include "groups.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "beard.h"
#include "customer.h"
#include "hit_areas.h"
#include "overlays.h"
#include "records.h"
#include "shape_script.h"
#include "stroke_font.h"
#include "text_file.h"

namespace draw {

namespace {

namespace fs = std::filesystem;

// Tousled hair grows on the beard. Where a region's rectangle reaches off
// the beard, the curls may spring past its edge by as many steps of this as
// it takes to cover the rectangle as a child's dryer finds it: its middle
// and this share of it drawn.
constexpr double kTousledStep = 4;
constexpr double kTousledCovered = 0.62;

// Loaded once per group and then only read. who() returns a reference tied to it, so it has to
// outlive the drawing of each layer.
struct Kit {
    std::vector<Customer> customers;
    std::vector<HitArea> areas;
};

// One picture may have several rectangles, and each becomes its own box in the picture's pixels.
// For a picture the game centres at x 350, a rectangle from x 300 to 400 gives a box from 270 to
// 370.
std::vector<Box> boxesFor(const Kit& kit, const std::string& picture) {
    std::vector<Box> boxes;
    for (const HitArea& a : kit.areas)
        if (a.picture == picture) boxes.push_back({a.left(), a.bottom(), a.right(), a.top()});
    // With no boxes the overlay functions would draw nothing and a blank picture would be written,
    // so a missing name stops the group.
    if (boxes.empty()) throw std::runtime_error("hit_areas.txt has no rectangle for " + picture);
    return boxes;
}

// FNV-1a over the bytes of the name. Unlike std::hash it gives the same seed with each library, so
// pictures stay repeatable. Unsigned overflow wraps by definition, and the cast keeps bytes above
// 127 from being sign-extended into the upper bits.
unsigned seedOf(const std::string& name) {
    unsigned h = 2166136261u;
    for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

// One water picture is laid on several customers, each scene placing it
// where its own beard needs it; the water stays on the beard in every one of
// them, so none shows it on the wall beside his face. `beards` gives the
// outline of each of those beards in the picture's own pixels.
void everyBeardOf(const Kit& kit, const std::string& picture,
                  const std::function<void(const Customer&, double dx, double dy)>& beards) {
    for (const HitArea& a : kit.areas) {
        if (a.picture != picture) continue;
        if (a.scene < 1) throw std::runtime_error("hit_areas.txt: " + picture + " names no scene");
        beards(customerNumber(kit.customers, (a.scene - 1) / 4 + 1), 320 - a.atX, 548 - a.atY);
    }
}

void drawWaterOn(Canvas& canvas, const Kit& kit, const std::string& picture) {
    // Where every one of those beards lies: the first filled, each next one
    // keeping only what it covers too.
    bool first = true;
    const Mask wet(canvas.width(), canvas.height(), [&](cairo_t* cr) {
        everyBeardOf(kit, picture, [&](const Customer& c, double dx, double dy) {
            cairo_save(cr);
            cairo_translate(cr, dx, dy);
            wholeBeardOutline(cr, c);
            cairo_restore(cr);
            cairo_set_operator(cr, first ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_IN);
            cairo_fill(cr);
            first = false;
        });
    });
    cairo_t* cr = canvas.cr();
    cairo_push_group(cr);
    drawWater(cr, boxesFor(kit, picture), seedOf(picture),
              [&](Point p) { return wet.contains(p); });
    cairo_pop_group_to_source(cr);
    wet.paintThrough(cr);
}

// Whether the picture drawn on `canvas` covers the box as the game's hit test
// needs it: its middle and `share` of its pixels opaque.
bool covers(const Canvas& canvas, const Box& b, double share) {
    const int x0 = static_cast<int>(b.x0), y0 = static_cast<int>(b.y0);
    const int x1 = static_cast<int>(std::ceil(b.x1)), y1 = static_cast<int>(std::ceil(b.y1));
    return canvas.alpha((x0 + x1) / 2, (y0 + y1) / 2) > 128 &&
           canvas.opaqueShare(x0, y0, x1, y1) >= share;
}

void drawTousledOn(Canvas& canvas, const Kit& kit, const std::string& picture, const Customer& c) {
    const std::vector<Box> boxes = boxesFor(kit, picture);
    for (double puff = 0; puff <= 20 * kTousledStep; puff += kTousledStep) {
        canvas.clear();
        drawTousled(canvas.cr(), boxes, c.beard, seedOf(picture), onBeard(c, puff));
        if (std::all_of(boxes.begin(), boxes.end(),
                        [&](const Box& b) { return covers(canvas, b, kTousledCovered); }))
            return;
    }
    throw std::runtime_error(picture + ": the curls cannot cover its rectangle");
}

// The customer as the selection shows him: in a round frame, beard and all.
void drawPortrait(Canvas& canvas, const Customer& c) {
    // Drawn at full layer size first and scaled down afterwards, so the drawing functions work in
    // the same coordinates as for the layers.
    Canvas full(640, 1096);
    cairo_t* f = full.cr();
    drawCustomer(f, c, Finish::InChair, true, c.mouthOnFace);
    // When the mouth is not part of the face it is added here, before the beard, so that the hair
    // lies over it.
    if (!c.mouthOnFace) drawMouth(f, c, Finish::InChair);
    drawEyesOpen(f, c);
    drawWholeBeard(f, c);

    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height(), r = 40;
    // Adds a rounded rectangle to the path without painting it. The corner radius shrinks by half
    // the inset: 37.5 at inset 5 and 32 at inset 16.
    auto frame = [&](double inset) {
        const double x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset, rr = r - inset * 0.5;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x1 - rr, y0 + rr, rr, -1.5708, 0);
        cairo_arc(cr, x1 - rr, y1 - rr, rr, 0, 1.5708);
        cairo_arc(cr, x0 + rr, y1 - rr, rr, 1.5708, 3.14159);
        cairo_arc(cr, x0 + rr, y0 + rr, rr, 3.14159, 4.71239);
        cairo_close_path(cr);
    };
    frame(5);
    fillAndOutline(cr, {1, 1, 1, 1}, {0.25, 0.15, 0.1, 1}, 8);
    cairo_save(cr);
    frame(16);
    // Preserving the path lets the fill below use it again. The clip lasts until cairo_restore and
    // trims the customer to the inner frame.
    cairo_clip_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.6, 10, w / 2, h * 0.6, h * 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0, shade(c.backdrop, 1.4).r, shade(c.backdrop, 1.4).g,
                                     shade(c.backdrop, 1.4).b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.backdrop.r, c.backdrop.g, c.backdrop.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Head and shoulders: design rows 170..1010 fill the frame's height.
    const double scale = (h - 20) / 860.0;
    // The offsets put column c.cx in the middle and row 170 at y 10. With h = 450 the scale is
    // 0.5, so row 170 lands at 85 + 10 - 85 = 10 and row 1010 at 430.
    canvas.paint(full, w / 2 - c.cx * scale, 10 - 170 * scale, scale);
    cairo_restore(cr);
    // cairo_fill used up the earlier path, so it is built again, and after the restore, since the
    // clip would cut off the outer half of the line.
    frame(16);
    setColour(cr, {0.25, 0.15, 0.1, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

using LayerDraw = std::function<void(Canvas&, const Kit&, const Record&)>;

// names[0] is the picture, so the first customer number is names[1], and `at` counts on from
// there.
const Customer& who(const Kit& kit, const Record& r, size_t at = 0) {
    if (r.names.size() <= at + 1) r.error("needs a customer number");
    return customerNumber(kit.customers, std::stoi(r.names.at(at + 1)));
}

// Regions count from 1 in the text and from 0 in the code: "3" gives index 2.
size_t regionIndex(const Record& r) {
    if (r.names.size() < 3) r.error("needs a region number");
    return static_cast<size_t>(std::stoi(r.names[2]) - 1);
}

const std::map<std::string, LayerDraw>& layerKinds() {
    static const std::map<std::string, LayerDraw> kinds = {
        {"customer",
         [](Canvas& cv, const Kit& k, const Record& r) {
             const Customer& c = who(k, r);
             drawCustomer(cv.cr(), c, Finish::InChair, true, c.mouthOnFace);
         }},
        {"finished",
         [](Canvas& cv, const Kit& k, const Record& r) {
             const Customer& c = who(k, r);
             drawCustomer(cv.cr(), c, Finish::Finished, false, c.mouthOnFace);
         }},
        {"eyes_open",
         [](Canvas& cv, const Kit& k, const Record& r) { drawEyesOpen(cv.cr(), who(k, r)); }},
        {"eyes_closed",
         [](Canvas& cv, const Kit& k, const Record& r) { drawEyesClosed(cv.cr(), who(k, r)); }},
        {"brows", [](Canvas& cv, const Kit& k, const Record& r) { drawBrows(cv.cr(), who(k, r)); }},
        {"lips", [](Canvas& cv, const Kit& k,
                    const Record& r) { drawMouth(cv.cr(), who(k, r), Finish::InChair); }},
        {"after_shave_lips",
         [](Canvas& cv, const Kit& k, const Record& r) { drawAfterShaveLips(cv.cr(), who(k, r)); }},
        {"beard",
         [](Canvas& cv, const Kit& k, const Record& r) { drawWholeBeard(cv.cr(), who(k, r)); }},
        {"beard_region",
         [](Canvas& cv, const Kit& k, const Record& r) {
             const Customer& c = who(k, r);
             drawBeardRegion(cv.cr(), c, c.beardSeeds, regionIndex(r));
         }},
        {"stubble_region",
         [](Canvas& cv, const Kit& k, const Record& r) {
             const Customer c = sharedLook(who(k, r));
             drawStubbleRegion(cv.cr(), c, c.stubbleSeeds, regionIndex(r));
         }},
        {"foam",
         [](Canvas& cv, const Kit& k, const Record& r) {
             drawFoam(cv.cr(), boxesFor(k, r.names[0]), seedOf(r.names[0]));
         }},
        {"cream",
         [](Canvas& cv, const Kit& k, const Record& r) {
             drawCream(cv.cr(), boxesFor(k, r.names[0]), seedOf(r.names[0]));
         }},
        {"water",
         [](Canvas& cv, const Kit& k, const Record& r) { drawWaterOn(cv, k, r.names[0]); }},
        {"tousled", [](Canvas& cv, const Kit& k,
                       const Record& r) { drawTousledOn(cv, k, r.names[0], who(k, r)); }},
    };
    return kinds;
}

Kit loadKit(const fs::path& sources) {
    return {loadCustomers(sources / "customers.txt"), readHitAreas(sources / "hit_areas.txt")};
}

// layers.txt: one line per picture of a customer, "kind picture customer [region]".
std::vector<std::string> customerLayers(const fs::path& sources, const fs::path& out) {
    const Kit kit = loadKit(sources);
    std::vector<std::string> written;
    for (const Record& r : readRecords(sources / "layers.txt")) {
        if (r.names.empty()) r.error("needs a picture name");
        const std::string& name = r.names[0];
        if (r.kind == "portrait") {
            Canvas canvas(static_cast<int>(r.number("size", 0)),
                          static_cast<int>(r.number("size", 1)));
            drawPortrait(canvas, who(kit, r));
            // Written only after the drawing has returned, so a record that fails leaves no
            // half-drawn picture.
            canvas.write(out / name);
        } else {
            auto it = layerKinds().find(r.kind);
            // error() does not return, so `it` is valid below.
            if (it == layerKinds().end()) r.error("unknown kind of layer '" + r.kind + "'");
            Canvas canvas(640, 1096);
            it->second(canvas, kit, r);
            canvas.write(out / name);
        }
        written.push_back(name);
    }
    return written;
}

// beard_styles.txt: "style picture customer=N moustache=.. chin=.. sides=..".
std::vector<std::string> beardStyles(const fs::path& sources, const fs::path& out) {
    const Kit kit = loadKit(sources);
    std::vector<std::string> written;
    // The strip shows little of a chin piece, so two styles of one customer
    // with the same moustache and sides would look alike there.
    std::map<std::string, std::string> looks;
    for (const Record& r : readRecords(sources / "beard_styles.txt")) {
        if (r.kind != "style" || r.names.empty()) r.error("style PICTURE customer=N ...");
        const Customer c =
            sharedLook(customerNumber(kit.customers, static_cast<int>(r.number("customer", 0))));
        const BeardStyle style = readStyle(r);
        const std::string look =
            std::to_string(c.number) + " " + style.moustache + " " + style.sides;
        // emplace leaves an existing entry alone, so looks[look] still names the earlier picture
        // for the message.
        if (!looks.emplace(look, r.names[0]).second)
            r.error("has the moustache and sides of " + looks[look]);
        Canvas canvas(640, 1096);
        drawStyle(canvas.cr(), c, style);
        canvas.write(out / r.names[0]);
        written.push_back(r.names[0]);
    }
    return written;
}

}  // namespace

std::vector<std::string> drawGroup(const std::string& name, const fs::path& sources,
                                   const fs::path& out) {
    if (name == "layers") return customerLayers(sources, out);
    if (name == "beard_styles") return beardStyles(sources, out);
    // Only scripts draw with the stroke font, so the two record groups never load it.
    const StrokeFont font = StrokeFont::load(sources / "font.txt");
    return runShapeScript(sources / (name + ".txt"), font, out);
}

}  // namespace draw
