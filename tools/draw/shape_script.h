#pragma once
// The shape-list language of art/pictures/*.txt: each picture is a short
// list of outlined shapes, the way one would describe it on paper.
//
// Top level:
//   picture NAME W H | picture NAME layer      one picture (layer: 640 x 1096)
//   button NAME W H                            NAME and its pressed twin NAME_p
//   frames PREFIX COUNT W H                    PREFIX1.png .. PREFIXn.png; k = 1..n, t = (k-1)/n
//   icon PREFIX SIZE...                        drawn in a 256 box, written as PREFIX<SIZE>.png
//   define NAME ... end                        a reusable list of shapes (use NAME)
//   colour NAME COLOUR / let NAME NUMBER       shared values
// In a picture (coordinates: origin bottom left, y up; angles in degrees):
//   fill COLOUR|none   line COLOUR|none [W]   width W
//   linear x0 y0 x1 y1 C0 C1 [C...]   radial cx cy r C0 C1 [C...]   (gradient fills)
//   rect x y w h [radius]   circle cx cy r   ellipse cx cy rx ry   star cx cy r1 r2 n [turn]
//   poly x y ...   curve x y ...  (smooth closed)   polyline x y ...   spline x y ... (smooth open)
//   arc cx cy r from to   pie cx cy r from to   drop cx cy r   text cx cy size "WORDS" [weight
//   [widest]] path M x y L x y C x1 y1 x2 y2 x y Q x1 y1 x y Z at x y [turn [scale]] ... end   fade
//   ALPHA ... end   repeat N ... end (i = 0..N-1) clip SHAPE... end: what follows inside the block
//   is cut to the shapes use NAME   colour NAME COLOUR   let NAME NUMBER
// Numbers may be expressions without spaces (see expression.h); a colour is
// #rrggbb[aa], a name, NAME~0.8 (darker) / NAME~1.3 (lighter), NAME@0.5 (alpha).

#include <filesystem>
#include <string>
#include <vector>

#include "stroke_font.h"

namespace draw {

// Draws every picture of one script into `outDir` and returns the file names.
std::vector<std::string> runShapeScript(const std::filesystem::path& script, const StrokeFont& font,
                                        const std::filesystem::path& outDir);

}  // namespace draw
