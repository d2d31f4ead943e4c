// What each customer's shave-and-trim scene does differently: his pictures
// and how they stack, the regions of his face, and which regions each stage
// works on. Everything else is the same for all four.

#include "game/scenes/shave/shave_scene.h"

namespace game {
namespace {

constexpr RectRef beard(int index) { return {RectKind::beard, index}; }
constexpr RectRef cream(int index) { return {RectKind::cream, index}; }

// The first customer's cream areas have rectangles of their own; the fourth
// customer shares them.
constexpr std::array<Insets, kMaxShaveRegions> kFirstCustomerCreamInsets{{
    {410, 390, -520, -990},
    {360, 310, -520, -1020},
    {270, 290, -520, -1020},
    {230, 360, -520, -990},
}};

}  // namespace

// Four regions, each with its own beard, stubble and cream; every entry is
// worked wherever the point lies.
const ShaveVariant kPlay3{
    .sceneName = "Play3",
    .face = {.customerPrefix = "p1_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p1_eyes_open.png",
             .eyesClosed = "p1_eyes_close.png",
             .lips = {"p1_after_shave_lips.png", {320, 548}, false}},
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
    .beardInsets = {{
        {415, 325, -520, -990},
        {355, 275, -520, -1015},
        {265, 275, -520, -1020},
        {225, 305, -520, -1000},
    }},
    .creamRectCount = 4,
    .creamInsets = kFirstCustomerCreamInsets,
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
};

// Three cream areas over three of the beard rectangles; the last one takes
// two stubble pictures with it. Where two rectangles overlap, the trimmer
// and the cream work only the earlier one; the razor does so for the first
// two areas and always tries the third.
const ShaveVariant kPlay7{
    .sceneName = "Play7",
    .face = {.customerPrefix = "p5_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p5_eyes_open.png",
             .eyesClosed = "p5_eyes_close.png",
             .lips = {}},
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
    .beardInsets = {{
        {345, 345, -520, -1010},
        {345, 245, -520, -1020},
        {255, 245, -520, -1010},
        {255, 345, -520, -1010},
    }},
    .creamRectCount = 0,
    .creamInsets = {},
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
};

// Four beard regions but only two stubble pictures: regions 1 and 4 share
// the first, 2 and 3 the second, and a shared picture shows the level of
// whichever of its regions was trimmed last.
const ShaveVariant kPlay11{
    .sceneName = "Play11",
    .face = {.customerPrefix = "p9_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p9_eyes_open.png",
             .eyesClosed = "p9_eyes_close.png",
             .lips = {"p9_lips.png", {320, 548}, true}},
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
    .beardInsets = {{
        {365, 345, -520, -1050},
        {345, 245, -520, -1030},
        {255, 245, -520, -1030},
        {255, 345, -520, -1050},
    }},
    .creamRectCount = 0,
    .creamInsets = {},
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
};

// Two beard regions to trim, four cream areas (the first customer's) to
// cover and shave.
const ShaveVariant kPlay15{
    .sceneName = "Play15",
    .face = {.customerPrefix = "p13_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p13_eyes_open.png",
             .eyesClosed = "p13_eyes_close.png",
             .lips = {"p9_lips.png", {320, 553}, true}},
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
    .beardInsets = {{
        {240, 325, -430, -1050},
        {250, 240, -450, -1058},
    }},
    .creamRectCount = 4,
    .creamInsets = kFirstCustomerCreamInsets,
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
};

}  // namespace game
