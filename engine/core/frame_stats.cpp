#include "engine/core/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace {

// Digits as seven bars each (a b c d e f g).
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void drawDigit(Renderer& r, int digit, float x, float y) {
    constexpr float w = 8, h = 14, t = 2;
    const Rect bars[7] = {
        {x, y + h - t, w, t},              // a, top
        {x + w - t, y + h / 2, t, h / 2},  // b
        {x + w - t, y, t, h / 2},          // c
        {x, y, w, t},                      // d, bottom
        {x, y, t, h / 2},                  // e
        {x, y + h / 2, t, h / 2},          // f
        {x, y + h / 2 - t / 2, w, t},      // g, middle
    };
    for (int i = 0; i < 7; ++i) {
        if (kSegments[digit] & (1 << i)) r.fillRect(bars[i], {255, 255, 255}, 255);
    }
}

// Draws `value` with its last digit ending at `right`.
void drawNumber(Renderer& r, long value, float right, float y) {
    std::string text = std::to_string(std::max(0L, value));
    float x = right - 11.0f * static_cast<float>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        drawDigit(r, text[i] - '0', x + 11.0f * static_cast<float>(i), y);
}

}  // namespace

void drawFrameStats(Renderer& renderer, double lastFrameSeconds, std::size_t drawnNodes) {
    const long fps = lastFrameSeconds > 0 ? std::lround(1.0 / lastFrameSeconds) : 0;
    const float y = 4;
    renderer.fillRect({0, 0, 120, 22}, {0, 0, 0}, 160);
    drawNumber(renderer, fps, 48, y);
    drawNumber(renderer, static_cast<long>(drawnNodes), 116, y);
}

}  // namespace engine
