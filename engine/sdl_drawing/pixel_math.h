#pragma once
// Arithmetic on whole rows of ARGB pixels for the software renderer: the
// conversion from the pictures' RGBA order, a tint multiplied in and a
// translucent fill blended over, each as SDL's own blending would give it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/geometry.h"

namespace engine::pixels {

// Sixteen bytes at a time: four pixels, each channel widened to 16 bits
// (the compiler turns these into the machine's vector instructions).
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words16 = uint16_t __attribute__((vector_size(32)));
using Pixels4 = uint32_t __attribute__((vector_size(16)));

// Per channel of ARGB pixels, in the order blue, green, red, alpha.
using PerChannel = std::array<uint16_t, 4>;

// c' = (c * factor + add) / 255 on every channel, exactly (x / 255 ==
// (x + 1 + (x >> 8)) >> 8 for every x up to 255 * 255, which no sum passes).
inline void scaleChannels(uint32_t* pixels, std::size_t count, const PerChannel& factor,
                          const PerChannel& add) {
    // Which channel each byte of a pixel is, whatever the byte order.
    const uint32_t channelOf = 3u << 24 | 2u << 16 | 1u << 8 | 0u;
    uint8_t channel[4];
    std::memcpy(channel, &channelOf, 4);
    Words16 f, a;
    for (int i = 0; i < 16; ++i) {
        f[i] = factor[channel[i % 4]];
        a[i] = add[channel[i % 4]];
    }
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    const std::size_t n = count * 4;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Bytes16 v;
        std::memcpy(&v, bytes + i, 16);
        Words16 x = __builtin_convertvector(v, Words16) * f + a;
        x = (x + 1 + (x >> 8)) >> 8;
        v = __builtin_convertvector(x, Bytes16);
        std::memcpy(bytes + i, &v, 16);
    }
    for (; i < n; ++i) {
        const unsigned x = bytes[i] * factor[channel[i % 4]] + add[channel[i % 4]];
        bytes[i] = static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
    }
}

// Pictures are kept RGBA (red in the high byte); SDL's own order, which its
// software blitters are fastest at, is ARGB.
inline void toArgb(const uint32_t* from, std::size_t count, uint32_t* to) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Pixels4 v;
        std::memcpy(&v, from + i, 16);
        v = v >> 8 | v << 24;
        std::memcpy(to + i, &v, 16);
    }
    for (; i < count; ++i) to[i] = from[i] >> 8 | from[i] << 24;
}

// The colour and opacity multiplied into ARGB pixels, the way SDL's own
// modulation does it.
inline void tint(uint32_t* pixels, std::size_t count, Color3 color, uint8_t opacity) {
    scaleChannels(pixels, count, {color.b, color.g, color.r, opacity}, {0, 0, 0, 0});
}

// A fill of `color` at `opacity` blended over ARGB pixels.
inline void blendOver(uint32_t* pixels, std::size_t count, Color3 color, uint8_t opacity) {
    const uint16_t keep = static_cast<uint16_t>(255 - opacity);
    scaleChannels(
        pixels, count, {keep, keep, keep, keep},
        {static_cast<uint16_t>(color.b * opacity), static_cast<uint16_t>(color.g * opacity),
         static_cast<uint16_t>(color.r * opacity), static_cast<uint16_t>(255 * opacity)});
}

}  // namespace engine::pixels
