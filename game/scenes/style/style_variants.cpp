// What each customer's beard-style scene does differently: his pictures,
// his strip of beards and how many there are. Everything else is the same
// for all four.

#include "game/scenes/style/style_scene.h"

namespace game {

const StyleVariant kPlay4{
    .sceneName = "Play4",
    .face = {.customerPrefix = "p1_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p1_eyes_open.png",
             .eyesClosed = "p1_eyes_close.png",
             .lips = {"p1_after_shave_lips.png", {320, 548}, false}},
    .stylePrefix = "p1_b",
    .styleCount = 16,
};

// The second customer has one style fewer and no lips layer.
const StyleVariant kPlay8{
    .sceneName = "Play8",
    .face = {.customerPrefix = "p5_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p5_eyes_open.png",
             .eyesClosed = "p5_eyes_close.png",
             .lips = {}},
    .stylePrefix = "p5_b",
    .styleCount = 15,
};

const StyleVariant kPlay12{
    .sceneName = "Play12",
    .face = {.customerPrefix = "p9_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p9_eyes_open.png",
             .eyesClosed = "p9_eyes_close.png",
             .lips = {"p9_lips.png", {320, 548}, true}},
    .stylePrefix = "p9_b",
    .styleCount = 16,
};

// The fourth customer wears the third one's beards and lips.
const StyleVariant kPlay16{
    .sceneName = "Play16",
    .face = {.customerPrefix = "p13_chr_",
             .customerFixed = nullptr,
             .eyesOpen = "p13_eyes_open.png",
             .eyesClosed = "p13_eyes_close.png",
             .lips = {"p9_lips.png", {320, 548}, true}},
    .stylePrefix = "p9_b",
    .styleCount = 16,
};

}  // namespace game
