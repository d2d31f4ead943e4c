// The beard styles: each is a moustache, a chin piece and sides, every part
// shaped from the customer's own face (mouth, nose, jaw), so a style sits on
// the face it is drawn for.

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "beard.h"

namespace draw {

namespace {

// A part adds its outline to the path. A stroked part is a thick line
// (`width` > 0), the others are filled shapes.
struct Part {
    // Called three times for a filled or stroked part, once per pass in `drawStyle`, so it must
    // add the same outline each time and leave painting, line width and colour to the caller.
    std::function<void(cairo_t*)> shape;
    // In picture units. Zero marks a filled part, and `drawStyle` tests this field in each pass to
    // choose between stroking and filling.
    double width = 0;
    // Only read for filled parts, by both the colour fill and the hair clip. It lets an inner
    // outline cut a hole, as the mouth does in a full beard.
    bool evenOdd = false;
};
using Parts = std::vector<Part>;

// Anchor heights on the face, with y growing upwards: for mouthY 300, `top` is 352, just under the
// nose, and `lip` is 256, below the lower lip. The part builders capture it by value, so a shape
// may outlive the Face it was built from.
struct Face {
    double x, mouthY, mouthHalf, top, lip, chinY;
    explicit Face(const Customer& c)
        : x(c.cx),
          mouthY(c.mouthY),
          mouthHalf(c.mouthHalf),
          top(c.mouthY + 52),
          lip(c.mouthY - 44),
          chinY(c.chinY) {}
};

// Two lobes meeting under the nose; `reach` is the half width to the tips.
Part lobes(const Face& f, double reach, double tipY, double bottomY) {
    // The `[=]` capture copies the Face behind the reference, which matters because callers pass a
    // local that is gone when the shape runs.
    return {[=](cairo_t* cr) {
        for (int s : {-1, 1}) {
            const double x = f.x;
            cairo_move_to(cr, x, f.top - 2);
            // The upper edge sags with the drop to the tip. For a chevron at mouthY 300, top is
            // 352 and tipY 302, so the second control point lies at 352 - 2 - 12.5 = 337.5, and a
            // lower tip pulls it down further.
            cairo_curve_to(cr, x + s * reach * 0.35, f.top + 8, x + s * reach * 0.85,
                           f.top - 2 - (f.top - tipY) * 0.25, x + s * reach, tipY);
            // The lower edge runs back from the tip to the centre line at bottomY + 4, where both
            // lobes end. Closing the path then goes straight up that line, so the two halves share
            // an edge and fill as one moustache.
            cairo_curve_to(cr, x + s * reach * 0.8, bottomY - 6 + (tipY - bottomY) * 0.3,
                           x + s * reach * 0.3, bottomY - 8, x, bottomY + 4);
            cairo_close_path(cr);
        }
    }};
}

// Mirrors one side's line: `side` receives s = -1 and then 1 and must multiply its x offsets by s.
// The result has a positive width, so it is stroked instead of filled.
Part strokes(double width, std::function<void(cairo_t*, int)> side) {
    return {[side](cairo_t* cr) {
                for (int s : {-1, 1}) {
                    // Drops the current point, so a side that opened with a line could not be
                    // joined to the end of the other side.
                    cairo_new_sub_path(cr);
                    side(cr, s);
                }
            },
            width};
}

// Appends one or two parts, or nothing for "none". Styles with tails start the stroke inside the
// reach of their lobes, for example m + 4 against m + 12 for the handlebar, so that the pieces
// overlap and merge when painted.
void addMoustache(Parts& parts, const Customer& c, const std::string& kind) {
    const Face f(c);
    const double x = f.x, y = f.mouthY, m = f.mouthHalf;
    if (kind == "none") return;
    if (kind == "chevron") {
        parts.push_back(lobes(f, m + 18, y + 2, y + 14));
    } else if (kind == "walrus") {
        // Tips and lower edge lie below mouthY, so this one hangs over the mouth. `addSides`
        // relies on that when it leaves the mouth hole out of the beard.
        parts.push_back(lobes(f, m + 40, y - 32, y - 16));
    } else if (kind == "painter") {
        parts.push_back(lobes(f, m + 48, y - 14, y + 4));
    } else if (kind == "lampshade") {
        // The width scales with the mouth instead of adding a margin: a mouthHalf of 60 gives a
        // reach of 42, where the chevron reaches 78.
        parts.push_back(lobes(f, m * 0.7, y + 12, y + 16));
    } else if (kind == "pencil") {
        parts.push_back(strokes(15, [=](cairo_t* cr, int s) {
            cairo_move_to(cr, x + s * 7, y + 28);
            cairo_curve_to(cr, x + s * m * 0.5, y + 30, x + s * m * 0.9, y + 26, x + s * (m + 6),
                           y + 16);
        }));
    } else if (kind == "handlebar") {
        parts.push_back(lobes(f, m + 12, y + 10, y + 16));
        parts.push_back(strokes(13, [=](cairo_t* cr, int s) {
            cairo_move_to(cr, x + s * (m + 4), y + 16);
            cairo_curve_to(cr, x + s * (m + 36), y + 8, x + s * (m + 54), y + 30, x + s * (m + 46),
                           y + 52);
            cairo_curve_to(cr, x + s * (m + 40), y + 64, x + s * (m + 26), y + 58, x + s * (m + 30),
                           y + 46);
        }));
    } else if (kind == "dali") {
        parts.push_back(lobes(f, m + 2, y + 14, y + 18));
        parts.push_back(strokes(13, [=](cairo_t* cr, int s) {
            cairo_move_to(cr, x + s * (m - 4), y + 18);
            cairo_curve_to(cr, x + s * (m + 22), y + 22, x + s * (m + 24), y + 62, x + s * (m + 32),
                           y + 112);
        }));
    } else if (kind == "english") {
        parts.push_back(lobes(f, m + 6, y + 12, y + 18));
        parts.push_back(strokes(14, [=](cairo_t* cr, int s) {
            cairo_move_to(cr, x + s * m, y + 18);
            cairo_curve_to(cr, x + s * (m + 24), y + 18, x + s * (m + 46), y + 20, x + s * (m + 66),
                           y + 30);
        }));
    } else if (kind == "fu") {
        parts.push_back(lobes(f, m + 6, y + 8, y + 16));
        parts.push_back(strokes(12, [=](cairo_t* cr, int s) {
            cairo_move_to(cr, x + s * (m + 2), y + 12);
            // The tails are tied to chinY, not to the mouth, so they end 52 below the chin however
            // long the face is.
            cairo_curve_to(cr, x + s * (m + 24), y - 14, x + s * (m + 22), f.chinY + 40,
                           x + s * (m + 12), f.chinY - 52);
        }));
    } else if (kind == "horseshoe") {
        parts.push_back(lobes(f, m + 18, y + 4, y + 14));
        parts.push_back(strokes(24, [=](cairo_t* cr, int s) {
            cairo_move_to(cr, x + s * (m + 12), y + 8);
            cairo_line_to(cr, x + s * (m + 14), f.chinY + 8);
        }));
    } else {
        // An unlisted name stops the drawing here, while the parts are being gathered and before
        // any of them is painted.
        throw std::runtime_error("unknown moustache '" + kind + "'");
    }
}

// A patch below the lower lip: `half` wide at the lip, down to `bottom`;
// `point` near 0 gives a pointed end, near 1 a round one.
Part chinPatch(const Face& f, double half, double bottom, double point) {
    return {[=](cairo_t* cr) {
        const double x = f.x, lip = f.lip;
        cairo_move_to(cr, x - half, lip + 2);
        // The top edge arches with the lip: both ends are at lip + 2 and the control points at lip
        // + 10, which puts its middle at lip + 8.
        cairo_curve_to(cr, x - half * 0.4, lip + 10, x + half * 0.4, lip + 10, x + half, lip + 2);
        // `point` scales how far out the last control point sits. The goatee has 48 * 0.8 = 38.4
        // beside the tip, a broad round end, while the vandyke has 42 * 0.12 = 5, a narrow one.
        cairo_curve_to(cr, x + half * 1.1, bottom + 40, x + half * point, bottom + 6, x, bottom);
        cairo_curve_to(cr, x - half * point, bottom + 6, x - half * 1.1, bottom + 40, x - half,
                       lip + 2);
        cairo_close_path(cr);
    }};
}

// Appends the chin piece for `kind`. Top edges hang from `lip` and bottoms are measured from
// chinY, so a piece stretches with the distance between the two.
void addChin(Parts& parts, const Customer& c, const std::string& kind) {
    const Face f(c);
    const double x = f.x, lip = f.lip, chin = f.chinY;
    if (kind == "none") return;
    if (kind == "soul") {
        parts.push_back({[=](cairo_t* cr) {
            cairo_move_to(cr, x - 28, lip + 2);
            cairo_curve_to(cr, x - 10, lip + 10, x + 10, lip + 10, x + 28, lip + 2);
            cairo_curve_to(cr, x + 20, lip - 24, x + 6, lip - 40, x, lip - 48);
            cairo_curve_to(cr, x - 6, lip - 40, x - 20, lip - 24, x - 28, lip + 2);
            cairo_close_path(cr);
        }});
    } else if (kind == "goatee") {
        parts.push_back(chinPatch(f, 48, chin - 16, 0.8));
    } else if (kind == "chin") {
        parts.push_back(chinPatch(f, 80, chin - 26, 0.9));
    } else if (kind == "vandyke") {
        parts.push_back(chinPatch(f, 42, chin - 56, 0.12));
    } else if (kind == "imperial") {
        parts.push_back(chinPatch(f, 24, chin - 48, 0.1));
    } else if (kind == "fork") {
        parts.push_back({[=](cairo_t* cr) {
            cairo_move_to(cr, x - 60, lip + 2);
            cairo_curve_to(cr, x - 20, lip + 10, x + 20, lip + 10, x + 60, lip + 2);
            // Each prong ends at chin - 90, 36 from the centre, and the notch between them rises
            // to chin - 28, a gap 62 deep.
            cairo_curve_to(cr, x + 74, chin - 10, x + 54, chin - 60, x + 36, chin - 90);
            cairo_curve_to(cr, x + 22, chin - 56, x + 10, chin - 34, x, chin - 28);
            cairo_curve_to(cr, x - 10, chin - 34, x - 22, chin - 56, x - 36, chin - 90);
            cairo_curve_to(cr, x - 54, chin - 60, x - 74, chin - 10, x - 60, lip + 2);
            cairo_close_path(cr);
        }});
    } else if (kind == "anchor") {
        parts.push_back(chinPatch(f, 16, chin - 20, 0.3));
        // Worked out here and captured by value, so the three passes replay the same points
        // without calling `jawLine` again.
        const std::vector<Point> jaw = jawLine(c, c.jawY + 10, 2, 0);
        parts.push_back({[=](cairo_t* cr) {
                             bool started = false;
                             for (const Point& p : jaw) {
                                 // Keeps just the stretch under the chin, at most 96 to each side
                                 // of the centre. The first kept point is rarely the first of
                                 // `jaw`, hence the flag that picks between starting and
                                 // continuing the line.
                                 if (std::abs(p.x - x) > 96) continue;
                                 if (!started)
                                     cairo_move_to(cr, p.x, p.y + 10);
                                 else
                                     cairo_line_to(cr, p.x, p.y + 10);
                                 started = true;
                             }
                         },
                         22});
    } else if (kind == "circle") {
        parts.push_back(chinPatch(f, 54, chin - 16, 0.8));
        parts.push_back(strokes(18, [=](cairo_t* cr, int s) {
            // Runs from beside the mouth corner, 8 above mouthY, down to 6 below `lip`, linking
            // the moustache level with the chin patch. The capture takes a copy of the customer
            // here.
            cairo_move_to(cr, x + s * (c.mouthHalf + 10), c.mouthY + 8);
            cairo_curve_to(cr, x + s * (c.mouthHalf + 16), c.mouthY - 14, x + s * (c.mouthHalf + 6),
                           lip - 2, x + s * (c.mouthHalf - 10), lip - 6);
        }));
    } else {
        throw std::runtime_error("unknown chin piece '" + kind + "'");
    }
}

// The band along the jaw as one thick line, through the points of `jaw`.
Part jawStroke(const std::vector<Point>& jaw, double width) {
    return {[jaw](cairo_t* cr) {
                // Needs at least one point, since `front` on an empty vector is undefined.
                cairo_move_to(cr, jaw.front().x, jaw.front().y);
                for (const Point& p : jaw) cairo_line_to(cr, p.x, p.y);
            },
            width};
}

// A full beard: out along the jaw, up the cheeks to under the nose, mouth free.
Part fullBeard(const Customer& c, double spread, double drop, bool openMouth) {
    // Follows the jaw from the high-x sideburn round the chin to the low-x one. `spread` and
    // `drop` set how far the beard stands off the face; "short" and "long" differ in nothing else.
    const std::vector<Point> jaw = jawLine(c, c.sideTop, spread, drop);
    // Holds a reference to the customer, so the part must not outlive it. `drawStyle` keeps its
    // parts in a local vector for that reason.
    return {[=, &c](cairo_t* cr) {
                const Face f(c);
                const double x = f.x, m = c.mouthHalf + 30, side = c.cheekHalf;
                std::vector<Point> pts = jaw;
                // These points carry on from where the jaw ends, on the low-x side, over the
                // cheeks and under the nose to the high-x side. The order has to stay, or the
                // closed curve would cross itself.
                for (const Point& p : std::vector<Point>{{x - side + 36, c.sideTop - 22},
                                                         {x - m - 26, c.cheekLow + 8},
                                                         {x - m + 14, f.top + 2},
                                                         {x, f.top + 10},
                                                         {x + m - 14, f.top + 2},
                                                         {x + m + 26, c.cheekLow + 8},
                                                         {x + side - 36, c.sideTop - 22}})
                    pts.push_back(p);
                splinePath(cr, pts, true, 0.6);
                // Goes into the same path as the beard outline, where the even-odd rule turns it
                // into a gap.
                if (openMouth) mouthHole(cr, c, 0);
            },
            0, true};
}

// Mutton chops: a patch on each cheek down to the jaw; `join` carries them
// on to the corners of the mouth.
void addChops(Parts& parts, const Customer& c, bool join) {
    // The shape keeps a reference to the customer, as in `fullBeard`.
    const std::vector<Point> jaw = jawLine(c, c.sideTop, 8, 0);
    const double x = c.cx, m = c.mouthHalf;
    parts.push_back({[=, &c](cairo_t* cr) {
        for (int s : {-1, 1}) {
            std::vector<Point> pts;
            // Leaves out the chin: with mouthHalf 60 a point must be more than 100 from the centre
            // on this side, and higher than 50 below jawY.
            for (const Point& p : jaw)
                if ((p.x - x) * s > m + 40 && p.y > c.jawY - 50) pts.push_back(p);
            // The jaw runs from high x to low x, so the low-x side arrives chin first. Reversing
            // it makes both sides go from sideburn to chin, which the points added next continue
            // from.
            if (s < 0) std::reverse(pts.begin(), pts.end());
            // Unjoined chops stop 44 outside the mouth corner. Joined ones come in to 14 and gain
            // a further point at 6, where the chevron of "friendly" overlaps them.
            pts.push_back({x + s * (m + (join ? 14 : 44)), join ? c.mouthY + 4 : c.mouthY - 10});
            if (join) pts.push_back({x + s * (m + 6), c.mouthY + 24});
            pts.push_back({x + s * (m + 50), c.cheekLow - 10});
            pts.push_back({x + s * (c.cheekHalf - 36), c.sideTop - 14});
            splinePath(cr, pts, true, 0.7);
        }
    }});
}

// Takes the moustache name as well, because it decides whether a full beard leaves the mouth free.
void addSides(Parts& parts, const Customer& c, const std::string& kind,
              const std::string& moustache) {
    const double x = c.cx;
    // A walrus moustache hides the mouth, so the beard under it is closed.
    const bool open = moustache != "walrus";
    // Stubble is no part: `drawStyle` puts its dots on before the parts are gathered.
    if (kind == "none" || kind == "stubble") return;
    if (kind == "full")
        parts.push_back(fullBeard(c, 14, 40, open));
    else if (kind == "short")
        parts.push_back(fullBeard(c, 4, 8, open));
    else if (kind == "long")
        parts.push_back(fullBeard(c, 16, 130, open));
    else if (kind == "chinstrap")
        parts.push_back(jawStroke(jawLine(c, c.sideTop, -6, 0), 26));
    else if (kind == "chops")
        addChops(parts, c, false);
    else if (kind == "friendly") {
        addChops(parts, c, true);
        // This chevron comes in addition to whatever moustache the style itself names.
        addMoustache(parts, c, "chevron");
    } else if (kind == "sideburns") {
        parts.push_back(strokes(32, [=, &c](cairo_t* cr, int s) {
            cairo_move_to(cr, x + s * (c.cheekHalf - 16), c.sideTop + 4);
            cairo_line_to(cr, x + s * (c.cheekHalf - 18), c.mouthY + 50);
        }));
    } else {
        throw std::runtime_error("unknown sides '" + kind + "'");
    }
}

void pathOf(cairo_t* cr, const Part& p) {
    cairo_new_path(cr);
    p.shape(cr);
}

}  // namespace

// A style that names no piece gets "none" for it. Names are not checked here; an unknown one
// throws once `drawStyle` builds the parts.
BeardStyle readStyle(const Record& r) {
    return {r.word("moustache", "none"), r.word("chin", "none"), r.word("sides", "none")};
}

// Gathers the parts, then walks them three times: outlines, colour, and shine or hair. Splitting
// the passes is what hides the lines between touching parts, so they cannot be folded into one
// loop.
void drawStyle(cairo_t* cr, const Customer& c, const BeardStyle& style) {
    if (style.sides == "stubble") {
        // The save and restore keep the stubble clip from cutting off the parts drawn afterwards.
        cairo_save(cr);
        clipToStubble(cr, c);
        stubbleDots(cr, c, 7, 0.8);
        cairo_restore(cr);
    }
    Parts parts;
    // The order here is the painting order within each pass: sides lowest, then chin, then
    // moustache on top.
    addSides(parts, c, style.sides, style.moustache);
    addChin(parts, c, style.chin);
    addMoustache(parts, c, style.moustache);

    const Rgba line = beardLine(c);
    constexpr double kOutline = 6;
    // Outlines of every part first, then the colour, so parts that touch
    // merge into one beard.
    for (const Part& p : parts) {
        pathOf(cr, p);
        setColour(cr, line);
        // Strokes are centred on the path, so both cases leave 6 showing outside the colour: a
        // pencil moustache 15 wide gets a line of 27, and a filled part gets 12, whose inner half
        // the fill covers.
        cairo_set_line_width(cr, p.width > 0 ? p.width + 2 * kOutline : 2 * kOutline);
        cairo_stroke(cr);
    }
    for (const Part& p : parts) {
        pathOf(cr, p);
        setColour(cr, c.beard);
        if (p.width > 0) {
            cairo_set_line_width(cr, p.width);
            cairo_stroke(cr);
        } else {
            cairo_set_fill_rule(cr, p.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
            // Back to winding, so that the even-odd rule of a full beard does not carry over to
            // later fills by the caller.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
    unsigned seed = 5;
    for (const Part& p : parts) {
        pathOf(cr, p);
        if (p.width > 0) {
            // A shine along thick lines.
            cairo_save(cr);
            cairo_translate(cr, -1, 2);
            setColour(cr, withAlpha(shade(c.beard, 1.45), 0.8));
            // A quarter of the part's width, so the horseshoe's 24 gets a shine 6 wide.
            cairo_set_line_width(cr, p.width * 0.25);
            cairo_stroke(cr);
            cairo_restore(cr);
            continue;
        }
        cairo_save(cr);
        // cairo_clip follows the current fill rule, so it must match the colour pass or hair would
        // be drawn across the mouth hole. The restore undoes both rule and clip.
        cairo_set_fill_rule(cr, p.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
        // The box must cover the largest part, as hair is only drawn inside it. It reaches 160
        // below the chin, while "long" asks for 16 + 130 = 146; a longer drop needs a deeper box.
        // Filled parts take seeds 5, 6 and so on, and stroked ones use none.
        hairTexture(cr, c, "straight", c.cx - c.cheekHalf - 40, c.chinY - 160,
                    c.cx + c.cheekHalf + 40, c.sideTop + 20, seed++);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
}

}  // namespace draw
