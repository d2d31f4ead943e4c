// The second customer: three foam parts, four hair layers, three cream
// areas over his beard regions, fifteen beards, and no lips layer.

#include "game/customers/customer.h"

namespace game {

using namespace regions;

extern const Customer kSecondCustomer;
const Customer kSecondCustomer{
    .scenes = {"Play5", "Play6", "Play7", "Play8"},
    .selection = {"s1_btn_2.png", {450, 808}},
    .face = {.customer = "p5_chr_2.png",
             .eyesOpen = "p5_eyes_open.png",
             .eyesClosed = "p5_eyes_close.png",
             .lips = {}},
    .head = "p5_beard.png",
    .beards = {"p5_b", 15},
    .finalPicture = {.customer = "p17_chr_2.png",
                     .eyesOpen = "p17_chr_2_eyes_open.png",
                     .eyesClosed = "p17_chr_2_eyes_close.png",
                     .eyebrows = "p17_chr_2_eyebrows.png",
                     .showsLips = false},
    .wash =
        {
            .quirks = {},
            .foamPrefix = "p5_shampoo_part_",
            .foamPosition = {320, 548},
            .partCount = 3,
            .water = {{{"c_water_drop1.png", {250, 548}},
                       {"c_water_drop2.png", {320, 548}},
                       {"c_water_drop3.png", {300, 548}}}},
            .waterReveal = WaterReveal::fadeIn,
            .dropStarts = {{{400, 538}, {350, 448}, {250, 468}}},
            .showerHome = {320, -52},
            .selectBeforeSqueeze = true,
            .bottleStops = {{{470, 548}, {440, 468}, {340, 468}}},
            .stopMoveSeconds = 1.0,
            .exitMoveSeconds = 2.0,
            .levelStep = 2,
        },
    .dry =
        {
            .quirks = {},
            .hairPrefix = "p6_comb_hair_",
            .hairCount = 4,
            .fullAbove = 199,
            .letGoStopsActions = true,
            .combLetGoHidesAir = false,
        },
    // Three cream areas over three of the beard rectangles; the last one
    // takes two stubble pictures with it. Where two rectangles overlap, the
    // trimmer and the cream work only the earlier one; the razor does so for
    // the first two areas and always tries the third.
    .shave =
        {
            .quirks = {},
            .beardPrefix = "p5_beard_",
            .beardCount = 4,
            .stubblePrefix = "p7_after_trim_",
            .stubbleCount = 4,
            .stubbleZ = 0,
            .creamPrefix = "p7_shaving_cream_part_",
            .creamCount = 3,
            .creamZ = 0,
            .trimmerZ = 3,
            .shavingCreamZ = 2,
            .razorZ = 1,
            .creamRectCount = 0,
            .trimmerOffset = 230,
            .trimEntries = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
            .trimRule = {4},
            .creamEntries = {{
                {beard(0), 0, {0, kNoPicture}},
                {beard(2), 1, {1, kNoPicture}},
                {beard(3), 2, {2, 3}},
            }},
            .creamRule = {3},
            .shaveRule = {2},
        },
    // The player may go on without choosing a beard: the final picture then
    // shows him clean-shaven.
    .style = {.quirks = {.lipsAt = std::nullopt,
                         .nextShownAtStart = true,
                         .freezeBeforeNext = false}},
};

}  // namespace game
