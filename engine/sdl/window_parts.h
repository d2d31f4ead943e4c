#pragma once
// The window's plain arithmetic and bookkeeping, kept apart from SDL calls
// so it can be checked without a display: its size, the design point under
// a window point, touch fingers' small numbers and a screenshot's name.

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"

namespace engine::sdl {

struct Size {
    int width = 0;
    int height = 0;
};

// The largest size with the design's aspect that fits into the available area.
Size fitAspect(int availableWidth, int availableHeight, Vec2 designSize);

// The size asked for when it fits into the available area; else the largest
// size of its shape that does. An unknown area (0) leaves it as asked.
Size fitWanted(Size wanted, int availableWidth, int availableHeight);

// Gives touch fingers small numbers starting at 1 (the mouse is finger 0),
// reusing a number once its finger has lifted.
class FingerNumbers {
public:
    int press(int64_t fingerId);       // the number for a new finger
    int find(int64_t fingerId) const;  // -1 when the finger is not down
    int release(int64_t fingerId);     // its number (-1 when unknown), now free
    std::vector<int> all() const;      // the numbers of every finger down
    const std::vector<std::pair<int64_t, int>>& entries() const { return fingers_; }
    void clear() { fingers_.clear(); }

private:
    std::vector<std::pair<int64_t, int>> fingers_;
};

// A point in the window, in the window's own coordinates (screen points,
// from the top left), as a design point. The drawing fills the renderer's
// output, which on a HiDPI screen has more pixels than the window has
// points; the design area sits in it letter-boxed. A point in the bars maps
// outside the design area: it is not clamped, so a finger sliding off the
// picture keeps its real position.
Vec2 windowToDesign(float x, float y, Size window, Size output, Vec2 designSize);

// "STEM-2025-01-31-142501.png" for that local time (STEM: the game's file stem).
std::string screenshotFileName(const std::string& stem, const std::tm& localTime);

}  // namespace engine::sdl
