/*
 * Works out window sizes, maps window points to design points, numbers fingers and builds
 * screenshot names; the finger list is the only state. fitWanted hands fitAspect the wanted size
 * as if it were a design, so both share one piece of shape arithmetic. FingerNumbers keeps pairs
 * of finger id and number in the order pressed and searches them in turn.
 */
#include "engine/sdl/window_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sdl_drawing/sdl_renderer.h"

namespace engine::sdl {

Size fitAspect(int availableWidth, int availableHeight, Vec2 designSize) {
    if (availableWidth <= 0 || availableHeight <= 0 || designSize.x <= 0 || designSize.y <= 0) {
        return {static_cast<int>(designSize.x), static_cast<int>(designSize.y)};
    }
    // The side that binds is kept whole; the other is rounded down, so the
    // size never pokes out of the area.
    double aspect = double(designSize.x) / double(designSize.y);
    // A 960x640 design has aspect 1.5; in an area of 1920x1080, 1920 is more than 1080 * 1.5 =
    // 1620, so the height binds and the result is 1620x1080.
    if (availableWidth <= availableHeight * aspect) {
        // The 1e-9 keeps a quotient that lands a hair under a whole number from losing a pixel to
        // the floor.
        int height = static_cast<int>(std::floor(availableWidth / aspect + 1e-9));
        return {availableWidth, std::max(height, 1)};
    }
    int width = static_cast<int>(std::floor(availableHeight * aspect + 1e-9));
    return {std::max(width, 1), availableHeight};
}

Size fitWanted(Size wanted, int availableWidth, int availableHeight) {
    if (availableWidth <= 0 || availableHeight <= 0) return wanted;
    if (wanted.width <= availableWidth && wanted.height <= availableHeight) return wanted;
    return fitAspect(availableWidth, availableHeight,
                     {static_cast<float>(wanted.width), static_cast<float>(wanted.height)});
}

Vec2 windowToDesign(float x, float y, Size window, Size output, Vec2 designSize) {
    // A window 800 points wide with 1600 pixels of output gives sx = 2, so x = 100 becomes pixel
    // 200 before the viewport maps it. A window size of 0 falls back to 1 instead of dividing by
    // zero.
    const float sx = window.width > 0 ? float(output.width) / float(window.width) : 1.0f;
    const float sy = window.height > 0 ? float(output.height) / float(window.height) : 1.0f;
    return Viewport::showAll(output.width, output.height, designSize).toDesign(x * sx, y * sy);
}

int FingerNumbers::press(int64_t fingerId) {
    int known = find(fingerId);
    // An id already down keeps its number, so the list holds no id twice.
    if (known >= 0) return known;
    // The lowest free number is taken: with 1 and 3 down, the next finger gets 2.
    int number = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [number](const auto& f) { return f.second == number; })) {
        ++number;
    }
    fingers_.emplace_back(fingerId, number);
    return number;
}

int FingerNumbers::find(int64_t fingerId) const {
    for (const auto& [id, number] : fingers_) {
        if (id == fingerId) return number;
    }
    return -1;
}

int FingerNumbers::release(int64_t fingerId) {
    for (auto it = fingers_.begin(); it != fingers_.end(); ++it) {
        if (it->first == fingerId) {
            int number = it->second;
            fingers_.erase(it);
            return number;
        }
    }
    return -1;
}

std::vector<int> FingerNumbers::all() const {
    std::vector<int> numbers;
    for (const auto& finger : fingers_) numbers.push_back(finger.second);
    return numbers;
}

std::string screenshotFileName(const std::string& stem, const std::tm& t) {
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025-01.
    std::snprintf(text, sizeof text, "-%04d-%02d-%02d-%02d%02d%02d.png", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return stem + text;
}

}  // namespace engine::sdl
