#pragma once
// Beards: the bushy one each customer arrives with (whole, and cut into the
// regions the trimmer works on), the stubble left after trimming, and the
// styles a child can choose from.

#include <string>
#include <vector>

#include "customer.h"
#include "records.h"

namespace draw {

void drawWholeBeard(cairo_t* cr, const Customer& c);
// Only the part of the beard nearer to seed `index` than to any other seed.
void drawBeardRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds, size_t index);
void drawStubbleRegion(cairo_t* cr, const Customer& c, const std::vector<Point>& seeds, size_t index);
// Clips to the part of the plane nearer to seeds[index] than to the others.
void clipToCell(cairo_t* cr, const std::vector<Point>& seeds, size_t index);

// A chosen style, made of a moustache, a chin piece and sides (see
// art/pictures/beard_styles.txt for the names).
struct BeardStyle {
    std::string moustache = "none", chin = "none", sides = "none";
};
BeardStyle readStyle(const Record& r);
void drawStyle(cairo_t* cr, const Customer& c, const BeardStyle& style);

}  // namespace draw
