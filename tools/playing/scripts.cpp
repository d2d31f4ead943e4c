#include "tools/playing/scripts.h"

#include <algorithm>
#include <cmath>

#include "tools/playing/touch_points.h"

namespace playing {

namespace {

using engine::Vec2;

// The boxes the tools' work covers on the customer's face (the union of
// every customer's regions, so one script serves them all).
struct Box {
    float left, bottom, right, top, stepX, stepY;
};
constexpr Box kFace{230, 260, 540, 500, 15, 20};   // foam regions
constexpr Box kHair{300, 250, 620, 430, 15, 16};   // where the dryer blows
constexpr Box kBeard{225, 245, 540, 500, 16, 20};  // the beard and cream regions
constexpr Box kHead{250, 330, 440, 560, 15, 20};   // where the comb works
constexpr Box kRinse{240, 300, 520, 540, 20, 24};  // the shower over the head

// Rows of a box, left to right then back, as a child rubs; `passes` times.
std::vector<Vec2> scrub(const Box& b, int passes) {
    std::vector<Vec2> points;
    for (int pass = 0; pass < passes; ++pass) {
        bool leftToRight = true;
        for (float y = b.bottom; y <= b.top; y += b.stepY) {
            for (float i = 0; b.left + i * b.stepX <= b.right; ++i) {
                const float x = leftToRight ? b.left + i * b.stepX : b.right - i * b.stepX;
                points.push_back({x, y});
            }
            leftToRight = !leftToRight;
        }
    }
    return points;
}

std::vector<Vec2> line(Vec2 from, Vec2 to, int moves) {
    std::vector<Vec2> points;
    for (int i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        points.push_back(i == moves ? to : from + (to - from) * f);
    }
    return points;
}

std::vector<Vec2> firstPart(std::vector<Vec2> points, double share) {
    points.resize(static_cast<std::size_t>(static_cast<double>(points.size()) * share));
    return points;
}

Gesture strokeFrom(Vec2 from, std::vector<Vec2> path, bool hold = false) {
    return {Gesture::stroke, 0, from, std::move(path), hold, false};
}
// A stage's work: rubbing over `box` until the stage is done (at most 4 passes).
Gesture work(Vec2 tool, const Box& box) {
    return {Gesture::stroke, 0, tool, scrub(box, 4), false, true};
}

// The tools slide in over the scene's first two seconds.
constexpr double kArrival = 2.5;

// What a scene of no activity goes by: it only waits.
constexpr auto kNoActivity = static_cast<game::Activity>(game::kActivities);

// Shampoo to the head (the bottle squeezes its drops by itself), then the
// foam rubbed in with a finger.
Script washUntilRinse() {
    return {waitFor(kArrival), strokeFrom(kShampoo, line(kShampoo, {470, 433}, 30)), awaitStage(15),
            work({330, 420}, kHead), waitFor(0.6)};
}

}  // namespace

Gesture waitFor(double seconds) { return {Gesture::wait, seconds, {}, {}, false, false}; }
Gesture tapAt(engine::Vec2 p) { return {Gesture::tap, 0, p, {}, false, false}; }
Gesture awaitStage(double atMostSeconds) {
    return {Gesture::stage, atMostSeconds, {}, {}, false, false};
}

std::optional<game::Activity> activityOf(const std::string& sceneName) {
    const game::WhoseScene whose = game::whoseScene(sceneName);
    if (whose.customer == nullptr) return std::nullopt;
    return whose.activity;
}

Script midTaskScript(std::optional<game::Activity> activity) {
    switch (activity.value_or(kNoActivity)) {
        case game::wash: {
            // The shower in hand, half of the foam rinsed off, the spray on.
            Script s = washUntilRinse();
            s.push_back(strokeFrom(kShowerHead, firstPart(scrub(kRinse, 1), 0.5), true));
            return s;
        }
        case game::dry:
            // The dryer in hand blowing, the tousled hair half grown.
            return {waitFor(kArrival), strokeFrom(kDryer, firstPart(scrub(kHair, 1), 0.3), true)};
        case game::shave:
            // Trimmed; the cream in hand, half spread.
            return {waitFor(kArrival), work(kTrimmer, kBeard), waitFor(1.5),
                    strokeFrom(kCream, firstPart(scrub(kBeard, 1), 0.5), true)};
        case game::style:
            // A style applied and the strip sliding on to the next one.
            return {waitFor(kArrival), tapAt(kRightArrow), waitFor(1.2), tapAt(kShownStyle),
                    waitFor(0.6),      tapAt(kRightArrow), waitFor(0.15)};
        default: return {waitFor(kArrival)};
    }
}

Script finishingScript(std::optional<game::Activity> activity) {
    switch (activity.value_or(kNoActivity)) {
        case game::wash: {
            Script s = washUntilRinse();
            s.push_back(work(kShowerHead, kRinse));
            s.push_back(waitFor(1.5));
            s.push_back(work(kTowel, kFace));
            s.push_back(waitFor(1.5));
            return s;
        }
        case game::dry:
            return {waitFor(kArrival), work(kDryer, kHair), waitFor(1.5), work(kComb, kHead),
                    waitFor(1.5)};
        case game::shave:
            return {waitFor(kArrival), work(kTrimmer, kBeard), waitFor(1.5), work(kCream, kBeard),
                    waitFor(1.5),      work(kRazor, kBeard),   waitFor(1.5)};
        case game::style: return {waitFor(kArrival), tapAt(kShownStyle), waitFor(1.5)};
        default: return {waitFor(kArrival)};
    }
}

bool isCelebration(const engine::CoreEvent& e) {
    return e.type == "effect" && e.name.find("adjust") != std::string::npos;
}

std::size_t celebrationsIn(const std::vector<engine::CoreEvent>& events) {
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), isCelebration));
}

void play(const Script& script, const Player& player) {
    for (const Gesture& g : script) {
        switch (g.kind) {
            case Gesture::wait: {
                const int frames = static_cast<int>(std::ceil(g.seconds * 60.0 - 1e-9));
                for (int i = 0; i < frames; ++i) player.frame();
                break;
            }
            case Gesture::stage: {
                const std::size_t before = player.celebrations();
                const int frames = static_cast<int>(std::ceil(g.seconds * 60.0 - 1e-9));
                for (int i = 0; i < frames && player.celebrations() == before; ++i) player.frame();
                break;
            }
            case Gesture::tap:
                player.down(g.from);
                player.frame();
                player.up(g.from);
                break;
            case Gesture::stroke: {
                const std::size_t before = g.untilStageDone ? player.celebrations() : 0;
                Vec2 at = g.from;
                player.down(at);
                for (const Vec2& p : g.path) {
                    player.frame();
                    player.move(at = p);
                    if (g.untilStageDone && player.celebrations() > before) break;
                }
                if (g.hold) break;
                player.frame();
                player.up(at);
                break;
            }
        }
    }
}

}  // namespace playing
