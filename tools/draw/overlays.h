#pragma once
// What lies on the beard for a moment: shampoo foam, shaving cream, water
// and blown-about tufts of hair. Each picture covers the rectangles the game
// tests it against (picture pixels, origin bottom left, y up).

#include <functional>
#include <vector>

#include "canvas.h"

namespace draw {

struct Box {
    double x0, y0, x1, y1;
};

void drawFoam(cairo_t* cr, const std::vector<Box>& boxes, unsigned seed);
void drawCream(cairo_t* cr, const std::vector<Box>& boxes, unsigned seed);
// Only the drops that lie wholly where `wet` holds are drawn; the film is
// cut to the clip the caller set.
void drawWater(cairo_t* cr, const std::vector<Box>& boxes, unsigned seed,
               const std::function<bool(Point)>& wet);
// Springy curls over the boxes; only those lying wholly where `grows` holds
// are drawn.
void drawTousled(cairo_t* cr, const std::vector<Box>& boxes, Rgba hair, unsigned seed,
                 const std::function<bool(Point)>& grows);

}  // namespace draw
