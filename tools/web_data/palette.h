#pragma once
// A picture as a palette PNG, kept only where it looks the same: the
// picture is quantised to at most 256 colours (libimagequant), decoded back
// and measured against the original pixel by pixel, as the eye sees them
// (colours weighted by their opacity); a higher quality is tried where a
// lower one shows. A picture whose palette version differs visibly at every
// quality, or is no smaller, keeps its own bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace web_data {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// How far two pictures of one size are apart: the mean difference of the
// opacity-weighted channels (0..1 of full scale), and the share of pixels
// with a channel off by more than kVisibleStep.
struct Difference {
    double mean = 0;
    double visible = 0;
};

inline constexpr int kVisibleStep = 24;
// What still counts as the same look.
inline constexpr double kMostMean = 0.005;
inline constexpr double kMostVisible = 0.002;

Pixels decodePng(const std::string& bytes);  // throws on a file that is no PNG
Difference compare(const Pixels& a, const Pixels& b);

struct PaletteResult {
    std::string bytes;     // what the web's data keeps
    bool palette = false;  // the palette version, or the original bytes
    Difference difference;
    std::string why;  // why the original was kept
    int quality = 0;  // the quantiser's quality aimed at (of 100)
};

PaletteResult paletteVersion(const std::string& png);

}  // namespace web_data
