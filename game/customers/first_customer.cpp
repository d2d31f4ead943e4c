// The first customer: four foam parts and four hair layers, four beard
// regions each with its own stubble and cream, sixteen beards. His first
// three scenes stand still as they fade to the next one.

#include "game/customers/customer.h"

namespace game {

using namespace regions;

// Every action of these scenes stops as the next button is pressed, so
// they stand still under the fade (the eyes stop mid-blink, nothing
// pulses). Nothing depends on it but the look of the fade; the later
// customers' scenes keep moving under theirs.
constexpr SceneQuirks kStillUnderTheFade{
    .lipsAt = std::nullopt, .nextShownAtStart = false, .freezeBeforeNext = true};

extern const Customer kFirstCustomer;
const Customer kFirstCustomer{
    .scenes = {"Play1", "Play2", "Play3", "Play4"},
    .selection = {"s1_btn_1.png", {190, 898}},
    .face = {.customer = "p1_chr_1.png",
             .eyesOpen = "p1_eyes_open.png",
             .eyesClosed = "p1_eyes_close.png",
             .lips = {"p1_after_shave_lips.png", {320, 548}, false}},
    .head = "p1_beard.png",
    .beards = {"p1_b", 16},
    .finalPicture = {.customer = "p17_chr_1.png",
                     .eyesOpen = "p17_chr_1_eyes_open.png",
                     .eyesClosed = "p17_chr_1_eyes_close.png",
                     .eyebrows = "p17_chr_1_eyebrows.png",
                     .showsLips = false},
    .wash =
        {
            .quirks = kStillUnderTheFade,
            .foamPrefix = "p1_shampoo_part_",
            .foamPosition = {320, 548},
            .partCount = 4,
            .water = {{{"c_water_drop1.png", {320, 548}},
                       {"c_water_drop2.png", {320, 558}},
                       {"c_water_drop3.png", {320, 548}},
                       {"c_water_drop4.png", {320, 548}}}},
            .waterReveal = WaterReveal::fadeIn,
            .dropStarts = {{{450, 548}, {400, 468}, {310, 488}, {230, 528}}},
            .showerHome = {320, -52},
            .selectBeforeSqueeze = false,
            .bottleStops = {{{520, 548}, {490, 468}, {400, 468}, {320, 508}}},
            .stopMoveSeconds = 0.8,
            .exitMoveSeconds = 1.0,
            .levelStep = 2,
        },
    .dry =
        {
            .quirks = kStillUnderTheFade,
            .hairPrefix = "p2_comb_hair_",
            .hairCount = 4,
            .fullAbove = 199,
            .letGoStopsActions = true,
            .combLetGoHidesAir = false,
        },
    // Four regions, each with its own beard, stubble and cream; every entry
    // is worked wherever the point lies.
    .shave =
        {
            .quirks = kStillUnderTheFade,
            .beardPrefix = "p3_beard_",
            .beardCount = 4,
            .stubblePrefix = "p3_after_trim_",
            .stubbleCount = 4,
            .stubbleZ = 0,
            .creamPrefix = "p1_shaving_cream_",
            .creamCount = 4,
            .creamZ = 0,
            .trimmerZ = 3,
            .shavingCreamZ = 2,
            .razorZ = 1,
            .creamRectCount = 4,
            .trimmerOffset = 250,
            .trimEntries = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
            .trimRule = {},
            .creamEntries = {{
                {cream(0), 0, {0, kNoPicture}},
                {cream(1), 1, {1, kNoPicture}},
                {cream(2), 2, {2, kNoPicture}},
                {cream(3), 3, {3, kNoPicture}},
            }},
            .creamRule = {},
            .shaveRule = {},
        },
    // His next button waits until a beard is chosen.
    .style = {.quirks = {}},
};

}  // namespace game
