// What each customer's wash scene does differently: his pictures and where
// they sit, the regions of his face, the path of the shampoo bottle and how
// hard he is to rub and rinse. Everything else is the same for all four.

#include "game/scenes/wash/wash_scene.h"

namespace game {
namespace {

// The foam regions follow the foam pictures, which the third and fourth
// customers borrow.
constexpr std::array<Insets, kMaxWashParts> kFirstCustomersFoamInsets{{
    {410, 380, -520, -990},
    {360, 300, -520, -1020},
    {270, 280, -520, -1020},
    {230, 350, -520, -990},
}};
constexpr std::array<Insets, kMaxWashParts> kSecondCustomersFoamInsets{{
    {400, 380, -510, -990},
    {330, 280, -510, -1010},
    {250, 380, -510, -990},
}};

}  // namespace

const WashVariant kPlay1{
    .sceneName = "Play1",
    .face = {.customerPrefix = "p1_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p1_eyes_open.png",
             .eyesClosed = "p1_eyes_close.png",
             .lips = {"p1_after_shave_lips.png", {320, 548}, false}},
    .beard = "p1_beard.png",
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
    .foamInsets = kFirstCustomersFoamInsets,
    .headInsets = {200, 300, -300, -800},
    .selectBeforeSqueeze = false,
    .bottleStops = {{{520, 548}, {490, 468}, {400, 468}, {320, 508}}},
    .stopMoveSeconds = 0.8,
    .exitMoveSeconds = 1.0,
    .levelStep = 2,
};

const WashVariant kPlay5{
    .sceneName = "Play5",
    .face = {.customerPrefix = "p5_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p5_eyes_open.png",
             .eyesClosed = "p5_eyes_close.png",
             .lips = {}},
    .beard = "p5_beard.png",
    .foamPrefix = "p5_shampoo_part_",
    .foamPosition = {320, 548},
    .partCount = 3,
    .water = {{{"c_water_drop1.png", {250, 548}},
               {"c_water_drop2.png", {320, 548}},
               {"c_water_drop3.png", {300, 548}}}},
    .waterReveal = WaterReveal::fadeIn,
    .dropStarts = {{{400, 538}, {350, 448}, {250, 468}}},
    .showerHome = {320, -52},
    .foamInsets = kSecondCustomersFoamInsets,
    .headInsets = {230, 250, -350, -800},
    .selectBeforeSqueeze = true,
    .bottleStops = {{{470, 548}, {440, 468}, {340, 468}}},
    .stopMoveSeconds = 1.0,
    .exitMoveSeconds = 2.0,
    .levelStep = 2,
};

// The third customer is always shown with his own picture, and borrows the
// second customer's foam, drawn 10 points lower.
const WashVariant kPlay9{
    .sceneName = "Play9",
    .face = {.customerPrefix = "p9_chr_",
             .customerFixed = "p9_chr_3.png",
             .eyesOpen = "p9_eyes_open.png",
             .eyesClosed = "p9_eyes_close.png",
             .lips = {"p9_lips.png", {320, 548}, true}},
    .beard = "p9_beard.png",
    .foamPrefix = "p5_shampoo_part_",
    .foamPosition = {320, 538},
    .partCount = 3,
    .water = {{{"c_water_drop1.png", {230, 548}},
               {"c_water_drop2.png", {290, 498}},
               {"c_water_drop4.png", {290, 528}}}},
    .waterReveal = WaterReveal::popUp,
    .dropStarts = {{{400, 528}, {330, 398}, {240, 458}}},
    .showerHome = {320, -52},
    .foamInsets = kSecondCustomersFoamInsets,
    .headInsets = {230, 300, -350, -800},
    .selectBeforeSqueeze = true,
    .bottleStops = {{{470, 538}, {420, 418}, {330, 458}}},
    .stopMoveSeconds = 1.0,
    .exitMoveSeconds = 2.0,
    .levelStep = 2,
};

// The fourth customer borrows the first one's foam and the third one's lips,
// takes the shower from 50 points higher and needs twice the strokes.
const WashVariant kPlay13{
    .sceneName = "Play13",
    .face = {.customerPrefix = "p13_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p13_eyes_open.png",
             .eyesClosed = "p13_eyes_close.png",
             .lips = {"p9_lips.png", {310, 553}, true}},
    .beard = "p13_beard.png",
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
    .foamInsets = kFirstCustomersFoamInsets,
    .headInsets = {200, 300, -300, -800},
    .selectBeforeSqueeze = true,
    .bottleStops = {{{520, 548}, {490, 468}, {400, 448}, {310, 488}}},
    .stopMoveSeconds = 1.0,
    .exitMoveSeconds = 2.0,
    .levelStep = 1,
};

}  // namespace game
