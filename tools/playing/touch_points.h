#pragma once
// Where a player touches to play the game: each tool where it waits at home
// once it has slid in, and the buttons. The benchmark, the play-through
// tests and the scripts below all touch these, so none of them can drift
// from the others. Where a customer's own picture is touched (his portrait
// on the selection), his row says it.

#include "engine/geometry.h"

namespace playing {

// The tools, on a part of each that shows: the shower by its hose below the
// head, the dryer and the trimmer, whose middles sit below the screen's
// bottom edge, by their tops.
inline constexpr engine::Vec2 kShampoo{120, 148};
inline constexpr engine::Vec2 kShowerHead{320, 310};
inline constexpr engine::Vec2 kTowel{520, 128};
inline constexpr engine::Vec2 kDryer{70, 120};
inline constexpr engine::Vec2 kComb{420, 128};
inline constexpr engine::Vec2 kTrimmer{120, 150};
inline constexpr engine::Vec2 kCream{320, 148};
inline constexpr engine::Vec2 kRazor{520, 148};

// The beard-style strip: its right arrow, and the chin band of the style in
// view, inside its tap rectangle.
inline constexpr engine::Vec2 kRightArrow{520, 138};
inline constexpr engine::Vec2 kShownStyle{320, 150};

// Home's play button; the next button (it shuttles 15 points right of where
// it starts), at the top of every activity and at the bottom of the final
// picture; the final picture's replay button.
inline constexpr engine::Vec2 kPlayButton{465, 248};
inline constexpr engine::Vec2 kNextButton{547, 958};
inline constexpr engine::Vec2 kFinalNextButton{547, 138};
inline constexpr engine::Vec2 kReplayButton{540, 958};

}  // namespace playing
