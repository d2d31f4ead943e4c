/*
 * Runs a drawing script and writes its pictures. The lines are first parsed into a tree of nodes;
 * an interpreter then walks the top-level nodes in order, and those that make pictures open a
 * canvas, run their block through body() and shape(), and write the file. Variables, colours and
 * style live in one scope that body() saves and puts back, so a setting ends with its block, while
 * one made at the top level holds for the rest of the script. A definition has to come before the
 * picture that uses it.
 */
#include "shape_script.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "expression.h"
#include "text_file.h"

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

// One command: its line for error messages, the words after the command and, for block commands
// only, the nodes up to the matching "end".
struct Node {
    int line = 0;
    std::string op;
    std::vector<Word> args;
    std::vector<Node> body;
};

// Has to name each command that takes a block. One left out would get no body, and its "end" would
// close the block around it.
bool opensBlock(const std::string& op) {
    static const char* const blocks[] = {"picture", "button", "frames", "icon", "define",
                                         "at",      "fade",   "repeat", "clip"};
    for (const char* b : blocks)
        if (op == b) return true;
    return false;
}

// Turns the flat lines into nested blocks closed by "end".
std::vector<Node> parse(const std::vector<Line>& lines, size_t& at,
                        const std::filesystem::path& path, bool nested) {
    // `at` is shared by all levels of the recursion, so the caller carries on after the inner
    // "end". For the lines picture, at, circle, end, end, the call for "at" returns with `at` = 4,
    // and the last "end" closes the picture.
    std::vector<Node> nodes;
    while (at < lines.size()) {
        const Line& line = lines[at++];
        Node node{line.number, line.words[0].text, {line.words.begin() + 1, line.words.end()}, {}};
        if (node.op == "end") {
            if (!nested) fail(path, line.number, "'end' without a block");
            return nodes;
        }
        if (opensBlock(node.op)) node.body = parse(lines, at, path, true);
        nodes.push_back(std::move(node));
    }
    // Reported at the last line, because only there is it certain that no "end" follows.
    if (nested) fail(path, lines.empty() ? 0 : lines.back().number, "a block is missing its 'end'");
    return nodes;
}

using PatternPtr = std::shared_ptr<cairo_pattern_t>;

// The gradient is a shared pointer, so saved copies of the style use the same Cairo pattern, which
// is destroyed with the last of them.
struct Style {
    Rgba fill{1, 1, 1, 1};
    PatternPtr gradient;  // when set, fills use it instead of `fill`
    Rgba line{0.23, 0.14, 0.08, 1};
    double width = 6;
};

// Everything a block may change besides the Cairo state. It is a plain value so that body() can
// copy it and put it back.
struct Scope {
    Variables vars;
    std::map<std::string, Rgba> colours;
    Style style;
};

// Runs one parsed script. It holds a reference to the font and pointers into the nodes given to
// run(), so both have to stay alive while it works.
class Interpreter {
public:
    Interpreter(std::filesystem::path path, const StrokeFont& font, std::filesystem::path out)
        : path_(std::move(path)), font_(font), out_(std::move(out)) {}

    std::vector<std::string> run(const std::vector<Node>& nodes) {
        for (const Node& n : nodes) top(n);
        return written_;
    }

private:
    [[noreturn]] void error(const Node& n, const std::string& message) const {
        fail(path_, n.line, message);
    }

    void need(const Node& n, size_t count) const {
        if (n.args.size() < count)
            error(n, "'" + n.op + "' needs " + std::to_string(count) + " values");
    }

    // Evaluates the word anew on each call with the variables of that moment, which is how one
    // line inside "repeat" or "frames" gives a different number each time. Failures are reported
    // with the node's line.
    double num(const Node& n, size_t i) const {
        need(n, i + 1);
        try {
            return evaluate(n.args[i].text, scope_.vars);
        } catch (const std::exception& e) {
            error(n, e.what());
        }
    }

    // Takes "none", a # colour or a named colour, optionally followed by ~ and a factor for
    // shade() or @ and a factor for the opacity. The factor may be an expression. @ multiplies the
    // opacity already there: 0.8 with @0.5 becomes 0.4.
    Rgba colour(const Node& n, const std::string& text) const {
        // Zero opacity makes paintPath leave out the fill or the line altogether.
        if (text == "none") return {0, 0, 0, 0};
        const size_t mod = text.find_first_of("~@");
        // Without a modifier `mod` is npos, and substr then takes the whole text.
        const std::string base = text.substr(0, mod);
        Rgba c;
        if (!base.empty() && base[0] == '#') {
            try {
                c = parseColour(base);
            } catch (const std::exception& e) {
                error(n, e.what());
            }
        } else {
            auto it = scope_.colours.find(base);
            if (it == scope_.colours.end()) error(n, "unknown colour '" + base + "'");
            c = it->second;
        }
        if (mod != std::string::npos) {
            const double v = evaluate(text.substr(mod + 1), scope_.vars);
            c = text[mod] == '~' ? shade(c, v) : withAlpha(c, c.a * v);
        }
        return c;
    }

    void write(Canvas& canvas, const std::string& name) {
        canvas.write(out_ / name);
        written_.push_back(name);
    }

    // ---- top level ------------------------------------------------------
    void top(const Node& n) {
        if (n.op == "picture") {
            const auto [w, h] = size(n, 1);
            Canvas canvas(w, h);
            body(canvas, n.body);
            write(canvas, n.args[0].text);
        } else if (n.op == "button") {
            button(n);
        } else if (n.op == "frames") {
            frames(n);
        } else if (n.op == "icon") {
            icon(n);
        } else if (n.op == "define") {
            need(n, 1);
            // Only the address is kept, and nothing is drawn until a "use". A later definition
            // with the same name replaces this one.
            defines_[n.args[0].text] = &n;
        } else if (n.op == "colour" || n.op == "let") {
            // shape() needs a canvas, but these two commands only change the scope, so a throwaway
            // one will do. They bypass body(), which would undo the setting at once.
            Canvas none(1, 1);
            shape(none, n);
        } else {
            error(n, "'" + n.op + "' belongs inside a picture");
        }
    }

    // "layer" stands for both numbers, so it takes one word where a size otherwise takes two.
    std::pair<int, int> size(const Node& n, size_t at) const {
        need(n, at + 1);
        if (n.args[at].text == "layer") return {640, 1096};
        return {static_cast<int>(num(n, at)), static_cast<int>(num(n, at + 1))};
    }

    // cairo_save covers the transform and the clip but not the scope, so both are saved. This also
    // means that a "let" inside "repeat" is undone after each pass and cannot add up from one pass
    // to the next.
    void body(Canvas& canvas, const std::vector<Node>& nodes) {
        const Scope saved = scope_;
        cairo_save(canvas.cr());
        for (const Node& n : nodes) shape(canvas, n);
        cairo_restore(canvas.cr());
        scope_ = saved;
    }

    // A pressed twin: the same drawing pushed in (a little smaller, lower)
    // and darker, so a child sees the button go down.
    void button(const Node& n) {
        const auto [w, h] = size(n, 1);
        Canvas normal(w, h);
        body(normal, n.body);
        write(normal, n.args[0].text);
        Canvas pressed(w, h);
        const double s = 0.92;
        // Centres the smaller copy and then lowers it by 2% of the height. For 200 x 100 the
        // offsets are 8 and 2, leaving 2 pixels below and 6 above.
        pressed.paint(normal, w * (1 - s) / 2, h * (1 - s) / 2 - h * 0.02, s);
        cairo_t* cr = pressed.cr();
        // ATOP tints only where something is already drawn, so the clear area round the button
        // stays clear.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.15, 0.3);
        cairo_paint(cr);
        std::string name = n.args[0].text;
        // The suffix goes before the last dot: "play.png" becomes "play_p.png". A name without a
        // dot makes insert throw.
        name.insert(name.rfind('.'), "_p");
        write(pressed, name);
    }

    void frames(const Node& n) {
        need(n, 4);
        const int count = static_cast<int>(num(n, 1));
        const auto [w, h] = size(n, 2);
        for (int k = 1; k <= count; ++k) {
            // k runs from 1 to count, and t from 0 up to but not including 1, so a looping
            // animation does not show its first frame twice. With 4 frames t is 0, 0.25, 0.5 and
            // 0.75.
            scope_.vars["k"] = k;
            scope_.vars["t"] = (k - 1.0) / count;
            Canvas canvas(w, h);
            body(canvas, n.body);
            write(canvas, n.args[0].text + std::to_string(k) + ".png");
        }
    }

    void icon(const Node& n) {
        need(n, 2);
        for (size_t i = 1; i < n.args.size(); ++i) {
            const int s = static_cast<int>(num(n, i));
            Canvas canvas(s, s);
            // The block is drawn in a 256 x 256 square whatever the size asked for: at 64 the
            // scale is 0.25. The variable "size" holds the real pixel size, for details that
            // should depend on it.
            cairo_scale(canvas.cr(), s / 256.0, s / 256.0);
            scope_.vars["size"] = s;
            body(canvas, n.body);
            write(canvas, n.args[0].text + std::to_string(s) + ".png");
        }
    }

    // ---- shapes ---------------------------------------------------------
    void paintPath(cairo_t* cr, bool fillIt = true) {
        const Style& st = scope_.style;
        if (fillIt) {
            if (st.gradient) {
                cairo_set_source(cr, st.gradient.get());
                cairo_fill_preserve(cr);
            } else if (st.fill.a > 0) {
                setColour(cr, st.fill);
                cairo_fill_preserve(cr);
            }
        }
        if (st.line.a > 0 && st.width > 0) {
            setColour(cr, st.line);
            cairo_set_line_width(cr, st.width);
            cairo_stroke_preserve(cr);
        }
        // The calls above preserve the path, so without this the next shape would be painted
        // together with this one.
        cairo_new_path(cr);
    }

    std::vector<Point> points(const Node& n, size_t from = 0) const {
        std::vector<Point> pts;
        // Takes the words in pairs and stops before a last one that has no partner.
        for (size_t i = from; i + 1 < n.args.size(); i += 2)
            pts.push_back({num(n, i), num(n, i + 1)});
        return pts;
    }

    PatternPtr gradient(const Node& n, bool radialFill) {
        cairo_pattern_t* p =
            radialFill ? cairo_pattern_create_radial(num(n, 0), num(n, 1), 0, num(n, 0), num(n, 1),
                                                     num(n, 2))
                       : cairo_pattern_create_linear(num(n, 0), num(n, 1), num(n, 2), num(n, 3));
        const size_t first = radialFill ? 3 : 4;
        // At least two colours are needed, since the spacing divides by the number of stops less
        // one. Three colours sit at 0, 0.5 and 1.
        need(n, first + 2);
        const size_t stops = n.args.size() - first;
        for (size_t i = 0; i < stops; ++i) {
            Rgba c = colour(n, n.args[first + i].text);
            cairo_pattern_add_color_stop_rgba(
                p, static_cast<double>(i) / static_cast<double>(stops - 1), c.r, c.g, c.b, c.a);
        }
        return PatternPtr(p, &cairo_pattern_destroy);
    }

    // Adds the path of a shape command; false if `n` is not a shape.
    bool shapePath(cairo_t* cr, const Node& n) {
        const std::string& op = n.op;
        if (op == "rect") {
            const double x = num(n, 0), y = num(n, 1), w = num(n, 2), h = num(n, 3);
            // The radius is held to half the shorter side, so the corners never overlap: a 100 x
            // 20 rectangle asked for 15 gets 10.
            const double r = n.args.size() > 4 ? std::min({num(n, 4), w / 2, h / 2}) : 0;
            if (r <= 0) {
                cairo_rectangle(cr, x, y, w, h);
            } else {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
                cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
                cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
                cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
                cairo_close_path(cr);
            }
        } else if (op == "circle") {
            cairo_new_sub_path(cr);
            cairo_arc(cr, num(n, 0), num(n, 1), num(n, 2), 0, 2 * kPi);
            cairo_close_path(cr);
        } else if (op == "ellipse") {
            // A unit circle stretched by the transform. Restoring keeps the path but drops the
            // stretch before the outline is stroked, so the line is equally wide all round.
            // Neither radius may be 0, because Cairo rejects such a scale.
            cairo_save(cr);
            cairo_translate(cr, num(n, 0), num(n, 1));
            if (n.args.size() > 4) cairo_rotate(cr, num(n, 4) * kRad);
            cairo_scale(cr, num(n, 2), num(n, 3));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_close_path(cr);
            cairo_restore(cr);
        } else if (op == "poly") {
            polygonPath(cr, points(n));
        } else if (op == "curve") {
            splinePath(cr, points(n), true);
        } else if (op == "pie") {
            // With the centre as the current point, cairo_arc adds the first straight edge itself,
            // and closing the path adds the second.
            cairo_move_to(cr, num(n, 0), num(n, 1));
            cairo_arc(cr, num(n, 0), num(n, 1), num(n, 2), num(n, 3) * kRad, num(n, 4) * kRad);
            cairo_close_path(cr);
        } else if (op == "star") {
            const double cx = num(n, 0), cy = num(n, 1), r1 = num(n, 2), r2 = num(n, 3);
            const int k = static_cast<int>(num(n, 4));
            const double turn = n.args.size() > 5 ? num(n, 5) : 0;
            std::vector<Point> pts;
            for (int i = 0; i < 2 * k; ++i) {
                // Points alternate between the two radii, 180 / k degrees apart, starting straight
                // up. With k = 5 the first is at 90 degrees on r1 and the next at 126 on r2.
                const double a = (90 + turn + 180.0 * i / k) * kRad;
                const double r = i % 2 ? r2 : r1;
                pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
            polygonPath(cr, pts);
        } else if (op == "drop") {
            const double cx = num(n, 0), cy = num(n, 1), r = num(n, 2);
            // The same outline as the drops in drawWater.
            cairo_move_to(cr, cx, cy + 2.2 * r);
            cairo_curve_to(cr, cx + 0.35 * r, cy + 1.5 * r, cx + r, cy + 0.8 * r, cx + r, cy);
            cairo_arc_negative(cr, cx, cy, r, 0, -kPi);
            cairo_curve_to(cr, cx - r, cy + 0.8 * r, cx - 0.35 * r, cy + 1.5 * r, cx, cy + 2.2 * r);
            cairo_close_path(cr);
        } else if (op == "path") {
            path(cr, n);
        } else {
            return false;
        }
        return true;
    }

    void path(cairo_t* cr, const Node& n) {
        size_t i = 0;
        // Reads the next number and moves on. Its results go into variables first because C++ does
        // not fix the order in which function arguments are evaluated. Running out of words ends
        // in need()'s error.
        auto v = [&]() { return num(n, i++); };
        while (i < n.args.size()) {
            const std::string& c = n.args[i++].text;
            if (c == "M") {
                double x = v(), y = v();
                cairo_move_to(cr, x, y);
            } else if (c == "L") {
                double x = v(), y = v();
                cairo_line_to(cr, x, y);
            } else if (c == "C") {
                double a = v(), b = v(), c2 = v(), d = v(), e = v(), f = v();
                cairo_curve_to(cr, a, b, c2, d, e, f);
            } else if (c == "Q") {
                double qx = v(), qy = v(), x = v(), y = v();
                double x0 = 0, y0 = 0;
                cairo_get_current_point(cr, &x0, &y0);
                // Cairo has only cubic curves, so each control point is set two thirds of the way
                // from an end to the quadratic one. From x 0 to 6 with qx 3 they fall at 2 and 4.
                cairo_curve_to(cr, x0 + 2.0 / 3 * (qx - x0), y0 + 2.0 / 3 * (qy - y0),
                               x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), x, y);
            } else if (c == "Z")
                cairo_close_path(cr);
            else
                error(n, "unknown path step '" + c + "'");
        }
    }

    void shape(Canvas& canvas, const Node& n) {
        cairo_t* cr = canvas.cr();
        const std::string& op = n.op;
        // A reference to the member itself, so the changes below last until the body() call round
        // this command restores the scope.
        Style& st = scope_.style;
        // shapePath leaves the path alone when the command is not a shape, so the branches below
        // start clean.
        if (shapePath(cr, n)) {
            paintPath(cr);
        } else if (op == "fill") {
            need(n, 1);
            st.fill = colour(n, n.args[0].text);
            // A gradient would otherwise keep winning over the new colour in paintPath.
            st.gradient.reset();
        } else if (op == "line") {
            need(n, 1);
            st.line = colour(n, n.args[0].text);
            if (n.args.size() > 1) st.width = num(n, 1);
        } else if (op == "width") {
            st.width = num(n, 0);
        } else if (op == "linear" || op == "radial") {
            st.gradient = gradient(n, op == "radial");
        } else if (op == "polyline" || op == "spline") {
            if (op == "spline")
                splinePath(cr, points(n), false);
            else {
                auto pts = points(n);
                if (pts.empty()) error(n, "polyline needs points");
                cairo_move_to(cr, pts[0].x, pts[0].y);
                for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
            }
            paintPath(cr, false);
        } else if (op == "arc") {
            cairo_new_sub_path(cr);
            const double a0 = num(n, 3), a1 = num(n, 4);
            // A smaller end angle means going backwards. From 90 to 0 this draws a quarter turn,
            // where cairo_arc would add a full turn to the end and draw three quarters.
            if (a1 >= a0)
                cairo_arc(cr, num(n, 0), num(n, 1), num(n, 2), a0 * kRad, a1 * kRad);
            else
                cairo_arc_negative(cr, num(n, 0), num(n, 1), num(n, 2), a0 * kRad, a1 * kRad);
            paintPath(cr, false);
        } else if (op == "text") {
            need(n, 4);
            // An optional widest width shrinks the words to fit.
            double size = num(n, 2);
            // min() keeps short words at the size asked for. At size 40 and width 200, a limit of
            // 150 gives 30, while a limit of 300 would give 60 and so stays at 40.
            if (n.args.size() > 5)
                size = std::min(size, size * num(n, 5) / font_.width(n.args[3].text, size));
            font_.write(cr, n.args[3].text, num(n, 0), num(n, 1), size, st.fill,
                        st.line.a > 0 ? st.line : Rgba{0, 0, 0, 0},
                        n.args.size() > 4 ? num(n, 4) : 0.2);
        } else if (op == "colour") {
            need(n, 2);
            // Worked out now and stored as a value, so changing the base colour later does not
            // change this one.
            scope_.colours[n.args[0].text] = colour(n, n.args[1].text);
        } else if (op == "let") {
            need(n, 2);
            scope_.vars[n.args[0].text] = num(n, 1);
        } else if (op == "at") {
            // The transform is set before body() does its own saving, so it needs this outer pair.
            // The block is scaled first, then turned about its own origin, then moved; a single
            // scale serves both directions.
            cairo_save(cr);
            cairo_translate(cr, num(n, 0), num(n, 1));
            if (n.args.size() > 2)
                cairo_rotate(cr, -num(n, 2) * kRad);  // clockwise, as the game turns sprites
            if (n.args.size() > 3)
                cairo_scale(cr, num(n, 3), n.args.size() > 4 ? num(n, 4) : num(n, 3));
            body(canvas, n.body);
            cairo_restore(cr);
        } else if (op == "fade") {
            const double alpha = num(n, 0);
            // The block is drawn into a group and painted once, so its overlapping parts fade as
            // one picture and do not show through each other.
            cairo_push_group(cr);
            body(canvas, n.body);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        } else if (op == "clip") {
            clip(canvas, n);
        } else if (op == "repeat") {
            const int count = static_cast<int>(num(n, 0));
            const std::string var = n.args.size() > 1 ? n.args[1].text : "i";
            for (int i = 0; i < count; ++i) {
                // Set outside body(), so the variable keeps its last value after the loop until
                // the enclosing block ends. A count of 0 or less draws nothing.
                scope_.vars[var] = i;
                body(canvas, n.body);
            }
        } else if (op == "use") {
            need(n, 1);
            auto it = defines_.find(n.args[0].text);
            if (it == defines_.end()) error(n, "unknown drawing '" + n.args[0].text + "'");
            // The drawing runs in the scope of the place that uses it, so it sees the variables,
            // colours and style set there, and its own changes are undone afterwards.
            body(canvas, it->second->body);
        } else {
            error(n, "unknown command '" + op + "'");
        }
    }

    // clip: the shape commands at the start of the block make the clip area;
    // everything after the first non-shape command is drawn inside it.
    void clip(Canvas& canvas, const Node& n) {
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        size_t i = 0;
        // To start the content with a shape, put a style command before it: in circle, fill, rect
        // the circle is the clip area and the rectangle is drawn inside it.
        for (; i < n.body.size(); ++i)
            if (!shapePath(cr, n.body[i])) break;
        // Also clears the path, so the clip shapes are not painted. If the block starts with no
        // shape the clip area is empty and nothing shows.
        cairo_clip(cr);
        std::vector<Node> rest(n.body.begin() + static_cast<long>(i), n.body.end());
        body(canvas, rest);
        cairo_restore(cr);
    }

    std::filesystem::path path_;
    const StrokeFont& font_;
    std::filesystem::path out_;
    Scope scope_;
    std::map<std::string, const Node*> defines_;
    std::vector<std::string> written_;
};

}  // namespace

std::vector<std::string> runShapeScript(const std::filesystem::path& script, const StrokeFont& font,
                                        const std::filesystem::path& outDir) {
    const auto lines = readLines(script);
    size_t at = 0;
    // Has to live as long as the interpreter runs, since definitions are kept as pointers into it.
    const std::vector<Node> nodes = parse(lines, at, script, false);
    Interpreter interpreter(script, font, outDir);
    return interpreter.run(nodes);
}

}  // namespace draw
