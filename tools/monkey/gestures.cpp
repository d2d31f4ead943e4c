#include "tools/monkey/gestures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/scene_graph/draw_order.h"
#include "game/customers/customer.h"

namespace monkey {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 1096;

// Where the customer's face is, and the wider head with the hair above it.
constexpr engine::Rect kFace{200, 240, 360, 360};
constexpr engine::Rect kHead{180, 240, 400, 580};

// The buttons of the menus and the frame: next (top, and bottom in the final
// scene), the style arrows, home's play, sound and rate-us buttons, and each
// customer's portrait on the selection, where his row puts it.
const std::vector<engine::Vec2> kButtons = [] {
    std::vector<engine::Vec2> buttons{{540, 958}, {540, 138}, {120, 138}, {520, 138},
                                      {465, 248}, {550, 958}, {230, 78}};
    for (const game::Customer* customer : game::customers())
        buttons.push_back(customer->selection.position);
    return buttons;
}();

// Where the tools wait: shampoo, towel, comb, cream, razor, and the visible
// tops of the dryer, trimmer and shower, whose centres sit below the screen.
const std::vector<engine::Vec2> kToolHomes{
    {120, 148}, {520, 128}, {420, 128}, {320, 148}, {520, 148}, {70, 60}, {120, 60}, {320, 60},
};

// Tools wait below this line.
constexpr float kLowBand = 330;

// Longest stroke, in moves: long enough to finish a stage with the slowest
// level step, short enough to keep the run quick.
constexpr int kMostStrokeMoves = 320;

int clampInt(long v, int low, int high) { return static_cast<int>(std::clamp<long>(v, low, high)); }

bool fullScreen(engine::Vec2 size) { return size.x >= 600 && size.y >= 1000; }

}  // namespace

// Steps as script lines ----------------------------------------------------------

std::string scriptLine(const Step& s) {
    auto point = [&s](const char* verb) {
        return std::string(verb) + " " + std::to_string(s.x) + " " + std::to_string(s.y) + " " +
               std::to_string(s.finger);
    };
    switch (s.kind) {
        case StepKind::Down: return point("down");
        case StepKind::Move: return point("move");
        case StepKind::Up: return point("up");
        case StepKind::Frames: return "frames " + std::to_string(s.count);
        case StepKind::Back: return "key back";
        case StepKind::Background: return "background";
        case StepKind::Foreground: return "foreground";
    }
    return {};
}

// Random numbers -------------------------------------------------------------------

Random::Random(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) { next(); }

std::uint32_t Random::next() {
    // A 64-bit linear congruential step with a xor-shift of its high bits.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    const auto mixed = static_cast<std::uint32_t>(((state_ >> 18u) ^ state_) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(state_ >> 59u);
    return (mixed >> rotation) | (mixed << ((32u - rotation) & 31u));
}

int Random::between(int low, int high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint32_t>(high - low) + 1u;
    return low + static_cast<int>(next() % span);
}

bool Random::chance(double probability) { return next() < probability * 4294967296.0; }

// What a child aims at -------------------------------------------------------------

SceneView viewOf(const engine::Scene* scene) {
    SceneView view;
    if (!scene) return view;
    view.scene = scene->name;
    const engine::Rect screen{0, 0, kScreenWidth, kScreenHeight};
    for (const engine::Node* node : engine::nodesInDrawOrder(*scene)) {
        const engine::Vec2 size = node->contentSize();
        if (!node->isVisibleInTree() || node->picture().empty() || size.x <= 0 || size.y <= 0 ||
            fullScreen(size)) {
            continue;
        }
        const engine::Affine t = node->toWorldTransform();
        const engine::Rect drawn = t.boundsOf({0, 0, size.x, size.y});
        float minX = drawn.minX(), maxX = drawn.maxX(), minY = drawn.minY(), maxY = drawn.maxY();
        minX = std::max(minX, screen.minX());
        minY = std::max(minY, screen.minY());
        maxX = std::min(maxX, screen.maxX());
        maxY = std::min(maxY, screen.maxY());
        if (maxX - minX < 1 || maxY - minY < 1) continue;
        const engine::Rect box{minX, minY, maxX - minX, maxY - minY};
        view.pictures.push_back(box);
        if (box.y + box.height / 2 < kLowBand) view.low.push_back(box);
    }
    return view;
}

Gestures::Point Gestures::inside(const engine::Rect& r) {
    return {random_.between(static_cast<int>(std::ceil(r.minX())),
                            static_cast<int>(std::floor(r.maxX()))),
            random_.between(static_cast<int>(std::ceil(r.minY())),
                            static_cast<int>(std::floor(r.maxY())))};
}

Gestures::Point Gestures::inFace() { return inside(random_.chance(0.7) ? kFace : kHead); }

Gestures::Point Gestures::aim(const SceneView& view) {
    const int roll = random_.between(0, 99);
    auto jittered = [this](engine::Vec2 p, int by) {
        return Point{static_cast<int>(p.x) + random_.between(-by, by),
                     static_cast<int>(p.y) + random_.between(-by, by)};
    };
    if (roll < 30 && !view.pictures.empty()) return inside(random_.pick(view.pictures));
    if (roll < 55) return inFace();
    if (roll < 75) return jittered(random_.pick(kButtons), 15);
    if (roll < 85) return jittered(random_.pick(kToolHomes), 20);
    if (roll < 99) return {random_.between(0, kScreenWidth), random_.between(0, kScreenHeight)};
    // Now and then just off the design area, where the letter-box bars are.
    return {random_.between(-40, kScreenWidth + 40), random_.between(-40, kScreenHeight + 40)};
}

Gestures::Point Gestures::aimAtTool(const SceneView& view) {
    if (!view.low.empty() && random_.chance(0.8)) return inside(random_.pick(view.low));
    const engine::Vec2 home = random_.pick(kToolHomes);
    return {static_cast<int>(home.x) + random_.between(-20, 20),
            static_cast<int>(home.y) + random_.between(-20, 20)};
}

// Gestures ------------------------------------------------------------------------

const std::vector<Gestures::Kind>& Gestures::kinds() {
    // Weights in tenths of a percent.
    static const std::vector<Kind> table{
        {220, &Gestures::tap},    {170, &Gestures::drag}, {305, &Gestures::stroke},
        {50, &Gestures::fingers}, {5, &Gestures::back},   {30, &Gestures::leaveAndReturn},
        {220, &Gestures::wait},
    };
    return table;
}

// A child who has just got the game going rarely leaves it from the home
// scene; games therefore last long enough to get somewhere.
int Gestures::weightOf(const Kind& kind, const SceneView& view) const {
    if (kind.make == &Gestures::back && view.scene == "Home") return 1;
    return kind.weight;
}

std::vector<Step> Gestures::next(const SceneView& view) {
    int total = 0;
    for (const Kind& k : kinds()) total += weightOf(k, view);
    int roll = random_.between(0, total - 1);
    std::vector<Step> out;
    for (const Kind& k : kinds()) {
        const int weight = weightOf(k, view);
        if (roll < weight) {
            (this->*k.make)(out, view);
            break;
        }
        roll -= weight;
    }
    return out;
}

void Gestures::frames(std::vector<Step>& out, int count) {
    if (count > 0) out.push_back({StepKind::Frames, 0, 0, 0, count});
}

// Moves a finger from `at` to `to` about `stepLength` points a move, one
// frame apart; `at` ends at `to`.
void Gestures::moveAlong(std::vector<Step>& out, Point& at, Point to, int stepLength, int finger) {
    const double dx = to.x - at.x, dy = to.y - at.y;
    const int moves = std::max(1, static_cast<int>(std::hypot(dx, dy) / std::max(1, stepLength)));
    const Point from = at;
    for (int i = 1; i <= moves; ++i) {
        const double k = static_cast<double>(i) / moves;
        at = {clampInt(std::lround(from.x + dx * k), -100, kScreenWidth + 100),
              clampInt(std::lround(from.y + dy * k), -100, kScreenHeight + 100)};
        frames(out, 1);
        out.push_back({StepKind::Move, at.x, at.y, finger, 0});
    }
}

void Gestures::tap(std::vector<Step>& out, const SceneView& view) {
    const Point p = aim(view);
    out.push_back({StepKind::Down, p.x, p.y, 0, 0});
    frames(out, random_.between(0, 3));
    out.push_back({StepKind::Up, p.x, p.y, 0, 0});
}

void Gestures::drag(std::vector<Step>& out, const SceneView& view) {
    Point at = aim(view);
    const Point to = aim(view);
    out.push_back({StepKind::Down, at.x, at.y, 0, 0});
    moveAlong(out, at, to, random_.between(5, 60), 0);
    frames(out, random_.between(0, 2));
    out.push_back({StepKind::Up, at.x, at.y, 0, 0});
}

// A tool picked up and worked over the face, the way a child washes or
// shaves: several sweeps, pauses, sometimes interrupted by leaving the app,
// and now and then a lift the game never hears (the next touch of that
// finger ends it). Like a child it often goes back to where it started the
// last time.
void Gestures::stroke(std::vector<Step>& out, const SceneView& view) {
    const int roll = random_.between(0, 99);
    Point at = roll < 40 && lastStrokeStart_.x >= 0 ? lastStrokeStart_
               : roll < 70                          ? aimAtTool(view)
               : roll < 90                          ? inFace()
                                                    : aim(view);
    lastStrokeStart_ = at;
    out.push_back({StepKind::Down, at.x, at.y, 0, 0});
    const int sweeps = random_.between(3, 10);
    const int stepLength = random_.between(4, 20);
    const bool interrupted = random_.chance(0.1);
    for (int i = 0; i < sweeps; ++i) {
        moveAlong(out, at, inFace(), stepLength, 0);
        if (random_.chance(0.2)) frames(out, random_.between(1, 30));
        if (interrupted && i == sweeps / 2) {
            out.push_back({StepKind::Background});
            frames(out, random_.between(0, 30));
            out.push_back({StepKind::Foreground});
        }
        if (out.size() > 2 * kMostStrokeMoves) break;
    }
    if (random_.chance(0.03)) return;  // the lost lift
    frames(out, 1);
    out.push_back({StepKind::Up, at.x, at.y, 0, 0});
}

// Two or three fingers on the screen at once, moving a little and lifting in
// any order.
void Gestures::fingers(std::vector<Step>& out, const SceneView& view) {
    const int count = random_.between(2, 3);
    std::vector<Point> at;
    for (int f = 0; f < count; ++f) {
        at.push_back(aim(view));
        out.push_back({StepKind::Down, at.back().x, at.back().y, f, 0});
        frames(out, random_.between(0, 2));
    }
    const int moves = random_.between(1, 30);
    for (int m = 0; m < moves; ++m) {
        const int f = random_.between(0, count - 1);
        at[f] = {at[f].x + random_.between(-25, 25), at[f].y + random_.between(-25, 25)};
        out.push_back({StepKind::Move, at[f].x, at[f].y, f, 0});
        if (random_.chance(0.7)) frames(out, 1);
    }
    const int first = random_.between(0, count - 1);
    for (int i = 0; i < count; ++i) {
        const int f = (first + i) % count;
        out.push_back({StepKind::Up, at[f].x, at[f].y, f, 0});
        frames(out, random_.between(0, 2));
    }
}

void Gestures::back(std::vector<Step>& out, const SceneView&) {
    out.push_back({StepKind::Back});
    frames(out, random_.between(0, 5));
}

void Gestures::leaveAndReturn(std::vector<Step>& out, const SceneView&) {
    out.push_back({StepKind::Background});
    frames(out, random_.between(0, 60));
    out.push_back({StepKind::Foreground});
    frames(out, random_.between(0, 3));
}

// From a frame to several seconds; most pauses are short.
void Gestures::wait(std::vector<Step>& out, const SceneView&) {
    const int roll = random_.between(0, 99);
    if (roll < 70) {
        frames(out, random_.between(1, 10));
    } else if (roll < 95) {
        frames(out, random_.between(11, 120));
    } else {
        frames(out, random_.between(121, 360));
    }
}

}  // namespace monkey
