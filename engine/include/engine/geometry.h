#pragma once
// Points, rectangles, colours and 2D transforms in design points (the
// game's design area, origin bottom left, y up).

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// Origin is the bottom-left corner. Edges are inclusive; a rectangle with a
// negative width or height contains no point.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float minX() const { return x; }
    float minY() const { return y; }
    float maxX() const { return x + width; }
    float maxY() const { return y + height; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A tint that multiplies the picture: white leaves it as drawn.
struct Color3 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
};

inline bool operator==(Color3 a, Color3 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Colours on a 0..1 scale (particles).
struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The upright box around `r` once mapped (turned or scaled as it may be).
    Rect boundsOf(const Rect& r) const;
    Affine inverse() const;
    // (this * other).apply(p) == this->apply(other.apply(p))
    Affine operator*(const Affine& other) const;
};

}  // namespace engine
