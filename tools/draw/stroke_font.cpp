/*
 * Reads a plain-text font into glyphs made of polylines and elliptical arcs, then letters words by
 * stroking those shapes with cairo. Loading is a small state machine: a glyph line selects the
 * letter that the s and a lines after it add to. Writing measures the word to centre it, builds
 * one path for all its letters, and strokes that path in layers, from the outline up to the
 * highlight.
 */
#include "stroke_font.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "text_file.h"

namespace draw {

namespace {

constexpr double kGap = 2.0;  // grid units between letters, room for the thick strokes
constexpr double kPi = 3.14159265358979323846;

Point pair(const std::filesystem::path& path, int line, const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) fail(path, line, "expected x,y but found '" + text + "'");
    return {std::stod(text.substr(0, comma)), std::stod(text.substr(comma + 1))};
}

}  // namespace

StrokeFont StrokeFont::load(const std::filesystem::path& path) {
    StrokeFont font;
    Glyph* current = nullptr;
    for (const Line& line : readLines(path)) {
        const std::string& op = line.words[0].text;
        if (op == "glyph") {
            if (line.words.size() != 3) fail(path, line.number, "glyph CHAR ADVANCE");
            const std::string& name = line.words[1].text;
            const char c = name == "space" ? ' ' : name[0];
            // The pointer stays good while more glyphs are added, since map entries don't move. A
            // repeated glyph line returns to the same entry: its advance is replaced and new
            // strokes join the old ones.
            current = &font.glyphs_[c];
            current->advance = std::stod(line.words[2].text);
        } else if (!current) {
            fail(path, line.number, "stroke before the first glyph");
        } else if (op == "s") {
            std::vector<Point> points;
            for (size_t i = 1; i < line.words.size(); ++i)
                points.push_back(pair(path, line.number, line.words[i].text));
            current->strokes.push_back(std::move(points));
        } else if (op == "a") {
            if (line.words.size() != 5) fail(path, line.number, "a cx,cy rx,ry from to");
            current->arcs.push_back({pair(path, line.number, line.words[1].text),
                                     pair(path, line.number, line.words[2].text),
                                     std::stod(line.words[3].text), std::stod(line.words[4].text)});
        } else {
            fail(path, line.number, "unknown font command '" + op + "'");
        }
    }
    return font;
}

const StrokeFont::Glyph& StrokeFont::glyph(char c) const {
    // Lower-case text is drawn with the capitals. The cast matters because toupper is undefined
    // for negative char values.
    auto it = glyphs_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (it == glyphs_.end())
        throw std::runtime_error(std::string("the font has no letter '") + c + "'");
    return it->second;
}

double StrokeFont::width(const std::string& text, double size) const {
    const double scale = size / 6.0;
    double w = 0;
    for (char c : text) w += glyph(c).advance + kGap;
    // The gap after the last letter is taken off again. Two letters of advance 4 at size 60 give
    // (4 + 2 + 4 + 2 - 2) * 10 = 100.
    return (w - kGap) * scale;
}

void StrokeFont::strokes(cairo_t* cr, const std::string& text, double x, double y,
                         double scale) const {
    for (char c : text) {
        const Glyph& g = glyph(c);
        for (const auto& stroke : g.strokes) {
            cairo_move_to(cr, x + stroke[0].x * scale, y + stroke[0].y * scale);
            // A closed sub-path of no length still paints under the round caps set in write().
            if (stroke.size() == 1) cairo_close_path(cr);  // a round dot
            for (size_t i = 1; i < stroke.size(); ++i)
                cairo_line_to(cr, x + stroke[i].x * scale, y + stroke[i].y * scale);
            cairo_new_sub_path(cr);
        }
        for (const Arc& a : g.arcs) {
            // The unit circle becomes an ellipse only while the path is built. Restoring before
            // the stroke keeps the pen round and equally thick all along the arc.
            cairo_save(cr);
            cairo_translate(cr, x + a.centre.x * scale, y + a.centre.y * scale);
            cairo_scale(cr, a.radius.x * scale, a.radius.y * scale);
            // The order of the angles gives the direction. From 90 to 0 runs back a quarter turn;
            // cairo_arc would raise the end to 360 and draw the other three quarters.
            if (a.to >= a.from)
                cairo_arc(cr, 0, 0, 1, a.from * kPi / 180, a.to * kPi / 180);
            else
                cairo_arc_negative(cr, 0, 0, 1, a.from * kPi / 180, a.to * kPi / 180);
            cairo_restore(cr);
            cairo_new_sub_path(cr);
        }
        x += (g.advance + kGap) * scale;
    }
}

void StrokeFont::write(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                       Rgba fill, Rgba outline, double weight) const {
    const double scale = size / 6.0;
    const double x = cx - width(text, size) / 2;
    const double y = cy - size / 2;
    const double line = weight * size;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    strokes(cr, text, x, y, scale);
    // Outline first for the whole word, so it never cuts a neighbour's colour.
    if (outline.a > 0) {
        setColour(cr, outline);
        // Only half of the extra width shows on each side: at size 50 and weight 0.2 the line is
        // 10 and the outline 16, leaving a rim of 3. The path is preserved for the fill stroke.
        cairo_set_line_width(cr, line + std::max(4.0, size * 0.12));
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // A soft highlight along the top of every stroke makes the letters look puffy.
    cairo_translate(cr, -line * 0.12, line * 0.18);
    strokes(cr, text, x, y, scale);
    setColour(cr, withAlpha(shade(fill, 1.5), 0.55 * fill.a));
    cairo_set_line_width(cr, line * 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace draw
