// What each customer's dry-and-comb scene does differently: his pictures,
// how many tousled-hair layers he has and where they catch the dryer, how
// long each takes to blow full, and whether letting go of a tool stops what
// it was doing. Everything else is the same for all four.

#include "game/scenes/dry/dry_scene.h"

namespace game {
namespace {

// The customers with four hair layers share their layout, and every
// customer's head catches the comb in the same place.
constexpr std::array<Insets, kMaxHairLayers> kFourLayerHairInsets{{
    {470, 330, -450, -1000},
    {400, 280, -450, -1015},
    {300, 280, -450, -1020},
    {300, 310, -450, -1000},
}};
constexpr Insets kHeadInsets{240, 320, -430, -850};

}  // namespace

const DryVariant kPlay2{
    .sceneName = "Play2",
    .face = {.customerPrefix = "p1_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p1_eyes_open.png",
             .eyesClosed = "p1_eyes_close.png",
             .lips = {"p1_after_shave_lips.png", {320, 548}, false}},
    .beard = "p1_beard.png",
    .hairPrefix = "p2_comb_hair_",
    .hairCount = 4,
    .hairInsets = kFourLayerHairInsets,
    .headInsets = kHeadInsets,
    .fullAbove = 199,
    .letGoStopsActions = true,
    .combLetGoHidesAir = false,
};

const DryVariant kPlay6{
    .sceneName = "Play6",
    .face = {.customerPrefix = "p5_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p5_eyes_open.png",
             .eyesClosed = "p5_eyes_close.png",
             .lips = {}},
    .beard = "p5_beard.png",
    .hairPrefix = "p6_comb_hair_",
    .hairCount = 4,
    .hairInsets = kFourLayerHairInsets,
    .headInsets = kHeadInsets,
    .fullAbove = 199,
    .letGoStopsActions = true,
    .combLetGoHidesAir = false,
};

// The third customer's scene always shows his own picture, whoever was
// chosen; the number is still read.
const DryVariant kPlay10{
    .sceneName = "Play10",
    .face = {.customerPrefix = "p9_chr_",
             .customerFixed = "p9_chr_3.png",
             .eyesOpen = "p9_eyes_open.png",
             .eyesClosed = "p9_eyes_close.png",
             .lips = {"p9_lips.png", {320, 548}, true}},
    .beard = "p9_beard.png",
    .hairPrefix = "p10_comb_hair_",
    .hairCount = 3,
    .hairInsets = {{{470, 330, -450, -1000}, {470, 250, -450, -1020}, {370, 330, -520, -1000}}},
    .headInsets = kHeadInsets,
    .fullAbove = 219,
    .letGoStopsActions = false,
    .combLetGoHidesAir = false,
};

// The fourth customer borrows the third one's lips, drawn 5 points higher.
const DryVariant kPlay14{
    .sceneName = "Play14",
    .face = {.customerPrefix = "p13_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p13_eyes_open.png",
             .eyesClosed = "p13_eyes_close.png",
             .lips = {"p9_lips.png", {320, 553}, true}},
    .beard = "p13_beard.png",
    .hairPrefix = "p14_comb_hair_",
    .hairCount = 4,
    .hairInsets = kFourLayerHairInsets,
    .headInsets = kHeadInsets,
    .fullAbove = 219,
    .letGoStopsActions = false,
    .combLetGoHidesAir = true,
};

}  // namespace game
