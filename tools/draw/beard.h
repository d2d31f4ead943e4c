#pragma once
// Beards: the bushy one each customer arrives with (whole, and cut into the
// regions the trimmer works on), the stubble left after trimming, and the
// styles a child can choose from (beard_style.cpp).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customer.h"
#include "records.h"

namespace draw {

void drawWholeBeard(cairo_t* cr, const Customer& c);
// The whole beard's outline, fluffy edge and all, as a cairo path.
void wholeBeardOutline(cairo_t* cr, const Customer& c);
// Whether a point lies on the customer's beard, its fluffy edge puffed out
// by `puff`.
std::function<bool(Point)> onBeard(const Customer& c, double puff);
// Only the part of the beard nearer to seed `index` than to any other seed,
// along a wandering, soft cut.
void drawBeardRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds, size_t index);
void drawStubbleRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds,
                       size_t index);

// A chosen style, made of a moustache, a chin piece and sides (see
// art/pictures/beard_styles.txt for the names).
struct BeardStyle {
    std::string moustache = "none", chin = "none", sides = "none";
};
BeardStyle readStyle(const Record& r);
void drawStyle(cairo_t* cr, const Customer& c, const BeardStyle& style);

// ---- shared by the beard drawings --------------------------------------
Rgba beardLine(const Customer& c);
// Strands ("straight", "wavy") or curls ("curly") over the box, in shades of
// the beard colour; clip first.
void hairTexture(cairo_t* cr, const Customer& c, const std::string& texture, double x0, double y0,
                 double x1, double y1, unsigned seed);
// Clips to the skin where a beard grows, leaving the mouth free.
void clipToStubble(cairo_t* cr, const Customer& c);
void stubbleDots(cairo_t* cr, const Customer& c, unsigned seed, double density);
// The face outline from the right sideburn (y below `top`) round the chin
// to the left one, pushed out by `out` (more towards the chin by `drop`).
std::vector<Point> jawLine(const Customer& c, double top, double out, double drop);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

}  // namespace draw
