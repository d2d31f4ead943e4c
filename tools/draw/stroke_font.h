#pragma once
// Words drawn with the letters of art/pictures/font.txt: thick rounded
// strokes with a dark outline, the way a child's sign painter would letter.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace draw {

class StrokeFont {
public:
    static StrokeFont load(const std::filesystem::path& path);

    // Writes `text` centred on (cx, cy); `size` is the height of a capital.
    // `weight` is the stroke width as a share of `size`.
    void write(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgba fill,
               Rgba outline, double weight = 0.2) const;
    double width(const std::string& text, double size) const;

private:
    struct Arc {
        Point centre, radius;
        double from = 0, to = 0;
    };
    struct Glyph {
        double advance = 0;
        std::vector<std::vector<Point>> strokes;
        std::vector<Arc> arcs;
    };
    const Glyph& glyph(char c) const;
    void strokes(cairo_t* cr, const std::string& text, double x, double y, double scale) const;

    std::map<char, Glyph> glyphs_;
};

}  // namespace draw
