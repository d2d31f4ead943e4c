/*
 * Turns SDL mouse and finger events into numbered downs, moves, ups and cancels at design points.
 * Motion only overwrites the finger's entry in held_; a down or an up empties held_ into the sink
 * before it is reported itself. last_ keeps the latest point of each touch that is down, so settle
 * can end one whose up never came. The caller has to run endOfFrame after a frame's events, or a
 * lone drag stays unreported until the next down, up or settle.
 */
#include "engine/sdl/touch_input.h"

#include <utility>
#include <vector>

namespace engine::sdl {

TouchInput::TouchInput(TouchSink sink, std::function<Vec2(float, float)> windowToPoint,
                       std::function<Size()> windowSize)
    : sink_(std::move(sink)),
      windowToPoint_(std::move(windowToPoint)),
      windowSize_(std::move(windowSize)) {}

void TouchInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseButton(e.button); break;
        case SDL_MOUSEMOTION: mouseMotion(e.motion); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e.tfinger); break;
        default: break;
    }
}

void TouchInput::endOfFrame() {
    // The map is swapped out before the sink is called, so held_ is already empty if a callback
    // comes back into this object.
    const auto held = std::exchange(held_, {});
    for (const auto& [number, at] : held) sink_.move(at, number);
}

void TouchInput::down(Vec2 at, int number) {
    endOfFrame();
    last_[number] = at;
    sink_.down(at, number);
}

void TouchInput::up(Vec2 at, int number) {
    endOfFrame();
    last_.erase(number);
    sink_.up(at, number);
}

// Clicks SDL makes up from touches are skipped: the touch itself arrives as
// a finger, and one finger is one touch.
void TouchInput::mouseButton(const SDL_MouseButtonEvent& b) {
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = windowToPoint_(static_cast<float>(b.x), static_cast<float>(b.y));
    if (b.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseDown_) {
            // The held move goes too: down() below hands on what is held, and would send the old
            // touch's move after its cancel.
            held_.erase(0);
            last_.erase(0);
            sink_.cancel(0);  // its up was lost
        }
        mouseDown_ = true;
        down(at, 0);
    } else if (mouseDown_) {
        mouseDown_ = false;
        up(at, 0);
    }
}

void TouchInput::mouseMotion(const SDL_MouseMotionEvent& m) {
    if (m.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
    const Vec2 at = windowToPoint_(static_cast<float>(m.x), static_cast<float>(m.y));
    held_[0] = at;
    last_[0] = at;
}

void TouchInput::finger(const SDL_TouchFingerEvent& f) {
    // Fingers SDL makes up from the mouse are skipped, or one press would count twice, as finger 0
    // and as a numbered finger.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    const Size window = windowSize_();
    // Fractions become window points first: 0.5 across a window 800 wide is 400.
    const Vec2 at = windowToPoint_(f.x * float(window.width), f.y * float(window.height));
    if (f.type == SDL_FINGERDOWN) {
        down(at, fingers_.press(f.fingerId));
    } else if (f.type == SDL_FINGERMOTION) {
        const int number = fingers_.find(f.fingerId);
        if (number < 0) return;
        held_[number] = at;
        last_[number] = at;
    } else {
        const int number = fingers_.release(f.fingerId);
        if (number >= 0) up(at, number);
    }
}

void TouchInput::settle(bool mouseButtonDown, const std::set<SDL_FingerID>& fingersDown) {
    endOfFrame();
    if (mouseDown_ && !mouseButtonDown) {
        mouseDown_ = false;
        up(last_[0], 0);
    }
    // release() erases from the very list entries() refers to, so the ids are gathered first and
    // released after the loop.
    std::vector<SDL_FingerID> lifted;
    for (const auto& [id, number] : fingers_.entries()) {
        if (fingersDown.count(id) == 0) lifted.push_back(id);
    }
    for (SDL_FingerID id : lifted) {
        const int number = fingers_.release(id);
        up(last_[number], number);
    }
}

void TouchInput::cancelAll() {
    // Held moves are dropped here, not handed on: each touch ends with a cancel, which carries no
    // point.
    held_.clear();
    last_.clear();
    if (mouseDown_) sink_.cancel(0);
    mouseDown_ = false;
    for (int number : fingers_.all()) sink_.cancel(number);
    fingers_.clear();
}

std::set<SDL_FingerID> fingersOnScreens() {
    std::set<SDL_FingerID> ids;
    for (int d = 0; d < SDL_GetNumTouchDevices(); ++d) {
        const SDL_TouchID device = SDL_GetTouchDevice(d);
        for (int i = 0; i < SDL_GetNumTouchFingers(device); ++i) {
            if (const SDL_Finger* f = SDL_GetTouchFinger(device, i)) ids.insert(f->id);
        }
    }
    return ids;
}

}  // namespace engine::sdl
