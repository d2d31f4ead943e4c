// The third customer: the second one's foam drawn lower, three hair
// layers, four beard regions sharing two stubble pictures, sixteen beards,
// lips always shown.

#include "game/customers/customer.h"

namespace game {

using namespace regions;

extern const Customer kThirdCustomer;
const Customer kThirdCustomer{
    .scenes = {"Play9", "Play10", "Play11", "Play12"},
    .selection = {"s1_btn_3.png", {190, 598}},
    .face = {.customer = "p9_chr_3.png",
             .eyesOpen = "p9_eyes_open.png",
             .eyesClosed = "p9_eyes_close.png",
             .lips = {"p9_lips.png", {320, 548}, true}},
    .head = "p9_beard.png",
    .beards = {"p9_b", 16},
    .finalPicture = {.customer = "p17_chr_3.png",
                     .eyesOpen = "p17_chr_3_eyes_open.png",
                     .eyesClosed = "p17_chr_3_eyes_close.png",
                     .eyebrows = "p17_chr_3_eyebrows.png",
                     .showsLips = true},
    // He borrows the second customer's foam, drawn 10 points lower.
    .wash =
        {
            .quirks = {},
            .foamPrefix = "p5_shampoo_part_",
            .foamPosition = {320, 538},
            .partCount = 3,
            .water = {{{"c_water_drop1.png", {230, 548}},
                       {"c_water_drop2.png", {290, 498}},
                       {"c_water_drop4.png", {290, 528}}}},
            .waterReveal = WaterReveal::popUp,
            .dropStarts = {{{400, 528}, {330, 398}, {240, 458}}},
            .showerHome = {320, -52},
            .selectBeforeSqueeze = true,
            .bottleStops = {{{470, 538}, {420, 418}, {330, 458}}},
            .stopMoveSeconds = 1.0,
            .exitMoveSeconds = 2.0,
            .levelStep = 2,
        },
    .dry =
        {
            .quirks = {},
            .hairPrefix = "p10_comb_hair_",
            .hairCount = 3,
            .fullAbove = 219,
            .letGoStopsActions = false,
            .combLetGoHidesAir = false,
        },
    // Four beard regions but only two stubble pictures: regions 1 and 4
    // share the first, 2 and 3 the second, and a shared picture shows the
    // level of whichever of its regions was trimmed last.
    .shave =
        {
            .quirks = {},
            .beardPrefix = "p9_beard_",
            .beardCount = 4,
            .stubblePrefix = "p11_after_trim_",
            .stubbleCount = 2,
            .stubbleZ = 1,
            .creamPrefix = "p7_shaving_cream_part_",
            .creamCount = 3,
            .creamZ = 1,
            .trimmerZ = 3,
            .shavingCreamZ = 3,
            .razorZ = 3,
            .creamRectCount = 0,
            .trimmerOffset = 230,
            .trimEntries = {{{0, 0}, {1, 1}, {2, 1}, {3, 0}}},
            .trimRule = {},
            .creamEntries = {{
                {beard(0), 0, {0, kNoPicture}},
                {beard(2), 1, {1, kNoPicture}},
                {beard(3), 2, {kNoPicture, kNoPicture}},
            }},
            .creamRule = {},
            .shaveRule = {},
        },
    // The player may go on without choosing a beard (the final picture then
    // shows him clean-shaven), and the scene stands still under the fade to
    // the final picture, as the first customer's first scenes do.
    .style = {.quirks = {.lipsAt = std::nullopt,
                         .nextShownAtStart = true,
                         .freezeBeforeNext = true}},
};

}  // namespace game
