#pragma once
// One customer as customers.txt describes him: the measures of his face in
// design points (origin bottom left, y up, the layer centred on the screen)
// and his colours. Every picture of him is drawn from these numbers, so the
// eyes, lips, beard, foam and stubble layers line up with his face.

#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "records.h"

namespace draw {

struct Customer {
    int number = 0;
    // Face outline: chin, jaw corner, cheekbone, temple, crown.
    double cx = 0, chinY = 0, jawHalf = 0, jawY = 0, cheekHalf = 0, cheekY = 0, templeHalf = 0,
           templeY = 0, crownY = 0;
    double earY = 0, earSize = 0;
    double mouthY = 0, mouthHalf = 0;
    double noseY = 0, noseSize = 0;
    double eyeY = 0, eyeGap = 0, eyeSize = 0;
    double browY = 0, browTilt = 0, browThick = 0;
    // The whole beard he comes in with.
    double beardBottom = 0, beardHalf = 0, beardBottomHalf = 0, sideTop = 0, cheekLow = 0,
           fluff = 0;
    std::string beardTexture, hairStyle, noseShape;
    bool mouthOnFace = true, glasses = false;
    Rgba skin, blush, hair, brow, beard, iris, cape, capeStripe, lips, frame, backdrop;
    std::vector<Point>
        beardSeeds;  // one per beard region: the region is the part of the beard nearest it
    std::vector<Point> stubbleSeeds;  // the same for the stubble regions

    // The beard colour of the pictures he shares with another customer (the
    // styles and the stubble), when those suit both better than his own.
    bool hasSharedBeard = false;
    Rgba sharedBeard;
    // Salt and pepper: strands and stubble of near-white and near-black mixed
    // into the beard colour (the shared look).
    bool grizzled = false;

    Rgba outline() const { return shade(skin, 0.35); }
    Point eye(int side) const { return {cx + side * eyeGap, eyeY}; }
};

std::vector<Customer> loadCustomers(const std::filesystem::path& path);
const Customer& customerNumber(const std::vector<Customer>& all, int number);
// The customer as his shared pictures draw him: in the shared beard colour,
// salt and pepper, the stubble's shadow a neutral tint of it rather than of
// his own skin.
Customer sharedLook(const Customer& c);

// ---- the parts of a face, each drawn onto `cr` in design points ------------
enum class Finish { InChair, Finished };

void drawBody(cairo_t* cr, const Customer& c);
// The hair behind the face (`front` false) or the fringe over it; `neat`
// is the fresh cut he leaves the shop with.
void drawHair(cairo_t* cr, const Customer& c, bool front, bool neat);
void drawHead(cairo_t* cr, const Customer& c, Finish finish);  // ears, face, nose, blush, hair
// `drop` lowers the mouth: under a bushy moustache the smile shows below it.
void drawMouth(cairo_t* cr, const Customer& c, Finish finish, double drop = 0);
// The skin left bare round the smile, grown by `grow`, as a cairo path.
void mouthHole(cairo_t* cr, const Customer& c, double grow);
void drawAfterShaveLips(cairo_t* cr, const Customer& c);
void drawBrows(cairo_t* cr, const Customer& c);
void drawGlasses(cairo_t* cr, const Customer& c);
void drawEyesOpen(cairo_t* cr, const Customer& c);
void drawEyesClosed(cairo_t* cr, const Customer& c);
// The whole customer in the chair, as the play scenes show him.
void drawCustomer(cairo_t* cr, const Customer& c, Finish finish, bool withBrows, bool withMouth);

// The face outline, as a cairo path.
void facePath(cairo_t* cr, const Customer& c);
// Where a beard grows on this face: below the cheek line, round the mouth.
void beardZonePath(cairo_t* cr, const Customer& c, double spread);

}  // namespace draw
