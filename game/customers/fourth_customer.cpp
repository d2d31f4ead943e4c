// The fourth customer: the first one's foam and cream areas, four hair
// layers, two beard regions, the third one's beards and lips.

#include "game/customers/customer.h"

namespace game {

using namespace regions;

extern const Customer kFourthCustomer;
const Customer kFourthCustomer{
    .scenes = {"Play13", "Play14", "Play15", "Play16"},
    .selection = {"s1_btn_4.png", {450, 508}},
    // The third customer's lips, 5 points higher on his face.
    .face = {.customer = "p13_chr_4.png",
             .eyesOpen = "p13_eyes_open.png",
             .eyesClosed = "p13_eyes_close.png",
             .lips = {"p9_lips.png", {320, 553}, true}},
    .head = "p13_beard.png",
    .beards = {"p9_b", 16},
    .finalPicture = {.customer = "p17_chr_4.png",
                     .eyesOpen = "p17_chr_4_eyes_open.png",
                     .eyesClosed = "p17_chr_4_eyes_close.png",
                     .eyebrows = "p17_chr_4_eyebrows.png",
                     .showsLips = true},
    // He takes the shower from 50 points higher and needs twice the strokes;
    // the wash scene places his lips 10 points further left.
    .wash =
        {
            .quirks = {.lipsAt = engine::Vec2{310, 553},
                       .nextShownAtStart = false,
                       .freezeBeforeNext = false},
            .foamPrefix = "p1_shampoo_part_",
            .foamPosition = {320, 548},
            .partCount = 4,
            .water = {{{"c_water_drop1.png", {300, 548}},
                       {"c_water_drop2.png", {320, 548}},
                       {"c_water_drop3.png", {320, 548}},
                       {"c_water_drop4.png", {320, 548}}}},
            .waterReveal = WaterReveal::fadeIn,
            .dropStarts = {{{450, 548}, {400, 468}, {310, 468}, {220, 508}}},
            .showerHome = {320, -2},
            .selectBeforeSqueeze = true,
            .bottleStops = {{{520, 548}, {490, 468}, {400, 448}, {310, 488}}},
            .stopMoveSeconds = 1.0,
            .exitMoveSeconds = 2.0,
            .levelStep = 1,
        },
    .dry =
        {
            .quirks = {},
            .hairPrefix = "p14_comb_hair_",
            .hairCount = 4,
            .fullAbove = 219,
            .letGoStopsActions = false,
            .combLetGoHidesAir = true,
        },
    // Two beard regions to trim, four cream areas (the first customer's) to
    // cover and shave.
    .shave =
        {
            .quirks = {},
            .beardPrefix = "p13_beard_",
            .beardCount = 2,
            .stubblePrefix = "p11_after_trim_",
            .stubbleCount = 2,
            .stubbleZ = 1,
            .creamPrefix = "p1_shaving_cream_",
            .creamCount = 4,
            .creamZ = 2,
            .trimmerZ = 3,
            .shavingCreamZ = 3,
            .razorZ = 3,
            .creamRectCount = 4,
            .trimmerOffset = 200,
            .trimEntries = {{{0, 0}, {1, 1}}},
            .trimRule = {},
            .creamEntries = {{
                {cream(0), 0, {0, kNoPicture}},
                {cream(1), 1, {kNoPicture, kNoPicture}},
                {cream(2), 2, {1, kNoPicture}},
                {cream(3), 3, {kNoPicture, kNoPicture}},
            }},
            .creamRule = {},
            .shaveRule = {},
        },
    // The player may go on without choosing a beard; this scene draws his
    // lips where the third customer's sit, 5 points lower than elsewhere.
    .style = {.quirks = {.lipsAt = engine::Vec2{320, 548},
                         .nextShownAtStart = true,
                         .freezeBeforeNext = false}},
};

}  // namespace game
