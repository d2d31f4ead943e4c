// The window's pointer events as the touches a scene gets: at most one move
// per finger per frame (its last position), a down or an up handing on the
// held moves first, and touches let go out of sight ended at their last
// points. Window points map to design points one to one here, and finger
// fractions are of a 100 x 200 window.

#include "engine/sdl/touch_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// SDL_Event is a union whose members all begin with the type, so setting it through e.button is
// what e.type reads back in deliver.
SDL_Event button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event press(int x, int y) { return button(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event release(int x, int y) { return button(SDL_MOUSEBUTTONUP, x, y); }
// The motion's button state stays zero, so only an earlier press can tell the input that a touch
// is under way.
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Here x and y are fractions of the window, not points: 0.1, 0.1 in the 100 x 200 window comes out
// as 10 20.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Not events: the end of a frame, and a look at what is really down.
SDL_Event frameEnd() {
    // A user event lets frame ends sit in the same list as real input; deliver catches it by its
    // code, and it never reaches handle.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = 1;
    return e;
}
SDL_Event nothingDown() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = 2;
    return e;
}

// Default stream formatting keeps six significant digits, so a product such as 0.3f * 200 reads as
// "60" whatever its float rounding.
std::string said(const char* what, int finger, Vec2 at) {
    std::ostringstream out;
    out << what << ' ' << finger << ' ' << at.x << ' ' << at.y;
    return out.str();
}

// Plays the events through a fresh TouchInput and returns what the sink heard, in order. The
// sink's lambdas write into heard by reference, so it is declared before the input that calls
// them.
std::vector<std::string> deliver(const std::vector<SDL_Event>& events) {
    std::vector<std::string> heard;
    engine::sdl::TouchSink sink{
        [&](Vec2 at, int f) { heard.push_back(said("down", f, at)); },
        [&](Vec2 at, int f) { heard.push_back(said("move", f, at)); },
        [&](Vec2 at, int f) { heard.push_back(said("up", f, at)); },
        [&](int f) { heard.push_back("cancel " + std::to_string(f)); },
    };
    engine::sdl::TouchInput input(
        sink,
        [](float x, float y) {
            return Vec2{x, y};
        },
        [] {
            return engine::sdl::Size{100, 200};
        });
    for (const SDL_Event& e : events) {
        if (e.type == SDL_USEREVENT && e.user.code == 1) {
            input.endOfFrame();
        } else if (e.type == SDL_USEREVENT) {
            // With no mouse button and no finger reported down, every touch still held has to end
            // here.
            input.settle(false, {});
        } else {
            input.handle(e);
        }
    }
    // Flushes a move still held after the last event, so a stray one shows up in heard even when a
    // case does not finish with frameEnd.
    input.endOfFrame();
    return heard;
}

struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> heard;
};

TEST(TouchInput, OneMovePerFingerPerFrame) {
    // In the two-finger case, ids 900 and 901 become fingers 1 and 2. Finger 1's move to 20 20
    // goes out before the second down; its later 0.3 is replaced by 0.4, so the frame gives only
    // "move 1 40 20". A cancel differs from an up: the second press drops the held move to 2 2
    // instead of sending it. After nothingDown the late release is silent, since its touch has
    // already ended.
    const Case cases[] = {
        {"a fast mouse: three motions in a frame are one move, at the last",
         {press(1, 1), motion(2, 1), motion(3, 1), motion(4, 1), frameEnd(), motion(5, 1),
          frameEnd()},
         {"down 0 1 1", "move 0 4 1", "move 0 5 1"}},
        {"the up hands on the held move first, then ends where it says",
         {press(1, 1), motion(2, 2), motion(3, 3), release(4, 4)},
         {"down 0 1 1", "move 0 3 3", "up 0 4 4"}},
        {"a frame without motion moves nothing",
         {press(1, 1), frameEnd(), frameEnd(), release(1, 1)},
         {"down 0 1 1", "up 0 1 1"}},
        {"motion with no button down is no touch", {motion(5, 5), frameEnd(), motion(6, 6)}, {}},
        {"each finger has its own move a frame; a second finger's down hands on the first's",
         {finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f), finger(SDL_FINGERMOTION, 900, 0.2f, 0.1f),
          finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 900, 0.3f, 0.1f),
          finger(SDL_FINGERMOTION, 901, 0.6f, 0.5f), finger(SDL_FINGERMOTION, 900, 0.4f, 0.1f),
          frameEnd(), finger(SDL_FINGERUP, 900, 0.4f, 0.1f), finger(SDL_FINGERUP, 901, 0.6f, 0.5f)},
         {"down 1 10 20", "move 1 20 20", "down 2 50 100", "move 1 40 20", "move 2 60 100",
          "up 1 40 20", "up 2 60 100"}},
        {"a second press with no release between cancels the first touch",
         {press(1, 1), motion(2, 2), press(5, 5), release(5, 5)},
         {"down 0 1 1", "cancel 0", "down 0 5 5", "up 0 5 5"}},
        {"a touch let go out of sight ends at its last point",
         {press(1, 1), motion(7, 8), frameEnd(), nothingDown(), release(9, 9)},
         {"down 0 1 1", "move 0 7 8", "up 0 7 8"}},
        {"a finger let go out of sight ends at its last point, its held move first",
         {finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f), finger(SDL_FINGERMOTION, 900, 0.2f, 0.3f),
          nothingDown(), finger(SDL_FINGERUP, 900, 0.5f, 0.5f)},
         {"down 1 10 20", "move 1 20 60", "up 1 20 60"}},
    };
    // The whole list is compared, so an extra, missing or reordered call fails the case. Each case
    // gets its own input, and no touch or finger number carries over.
    for (const Case& c : cases) EXPECT_EQ(deliver(c.events), c.heard) << c.what;
}

}  // namespace
