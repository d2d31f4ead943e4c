#pragma once
// The window's pointers as touches: the mouse is finger 0, touch-screen
// fingers are numbered from 1. A phone delivers at most one move per finger
// per frame, and the scenes count moves, so motion is held back and handed
// on once per frame (its last position); a down or an up hands on the moves
// still held first, so every touch keeps its order. A touch whose button or
// finger turns out no longer to be down (released while the game was in the
// background, or in another window) gets its end at its last point.

#include <SDL.h>

#include <functional>
#include <map>
#include <set>

#include "engine/geometry.h"
#include "engine/sdl/window_parts.h"

namespace engine::sdl {

// Where the touches go (the engine core, or a test's list).
struct TouchSink {
    std::function<void(Vec2 point, int finger)> down;
    std::function<void(Vec2 point, int finger)> move;
    std::function<void(Vec2 point, int finger)> up;
    std::function<void(int finger)> cancel;
};

class TouchInput {
public:
    // `windowToPoint` maps window coordinates (points from the top left) to
    // design points; `windowSize` gives the window's size, as finger
    // positions come as fractions of it.
    TouchInput(TouchSink sink, std::function<Vec2(float, float)> windowToPoint,
               std::function<Size()> windowSize);

    // A mouse button, mouse motion or finger event; others are ignored.
    void handle(const SDL_Event& event);
    // The end of a frame's events: each held move is handed on.
    void endOfFrame();
    // Ends the touches whose button or finger is no longer down, at their
    // last points. `fingersDown` are SDL's finger ids still on the screen.
    void settle(bool mouseButtonDown, const std::set<SDL_FingerID>& fingersDown);
    // Every touch down is cancelled (the window is closing).
    void cancelAll();

private:
    void mouseButton(const SDL_MouseButtonEvent& b);
    void mouseMotion(const SDL_MouseMotionEvent& m);
    void finger(const SDL_TouchFingerEvent& f);
    void down(Vec2 at, int number);
    void up(Vec2 at, int number);

    TouchSink sink_;
    std::function<Vec2(float, float)> windowToPoint_;
    std::function<Size()> windowSize_;
    FingerNumbers fingers_;
    bool mouseDown_ = false;
    std::map<int, Vec2> last_;  // every touch down, at its latest point
    std::map<int, Vec2> held_;  // moves not handed on yet
};

// SDL's finger ids on every touch screen now.
std::set<SDL_FingerID> fingersOnScreens();

}  // namespace engine::sdl
