#pragma once
// What the monkey does to the game: seeded pseudo-random gestures of the
// kind a small child makes (taps, drags, long strokes over the face, several
// fingers at once, the back key, leaving the app and coming back, waiting),
// broken down into the steps of a replay script.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace monkey {

enum class StepKind { Down, Move, Up, Frames, Back, Background, Foreground };

// One line of a replay script. Points are whole design points, so the
// script text gives back exactly the same touches.
struct Step {
    StepKind kind = StepKind::Frames;
    int x = 0;
    int y = 0;
    int finger = 0;
    int count = 0;  // frames
};

// The step as a line of the desktop program's script language.
std::string scriptLine(const Step& step);

// A small generator with its own arithmetic, so a seed means the same run
// with any standard library.
class Random {
public:
    explicit Random(std::uint32_t seed);
    std::uint32_t next();
    int between(int low, int high);  // inclusive
    bool chance(double probability);
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

// What a child can aim at in the running scene: the on-screen boxes of its
// visible pictures that are smaller than the screen (tools, buttons,
// arrows, portraits, eyes), and among them those low on the screen, where
// the tools wait.
struct SceneView {
    std::string scene;
    std::vector<engine::Rect> pictures;
    std::vector<engine::Rect> low;
};
SceneView viewOf(const engine::Scene* scene);

class Gestures {
public:
    explicit Gestures(std::uint32_t seed) : random_(seed) {}

    // The steps of the next event, aimed at what `view` shows.
    std::vector<Step> next(const SceneView& view);

private:
    struct Point {
        int x;
        int y;
    };
    using Maker = void (Gestures::*)(std::vector<Step>&, const SceneView&);
    struct Kind {
        int weight;
        Maker make;
    };

    void tap(std::vector<Step>& out, const SceneView& view);
    void drag(std::vector<Step>& out, const SceneView& view);
    void stroke(std::vector<Step>& out, const SceneView& view);
    void fingers(std::vector<Step>& out, const SceneView& view);
    void back(std::vector<Step>& out, const SceneView& view);
    void leaveAndReturn(std::vector<Step>& out, const SceneView& view);
    void wait(std::vector<Step>& out, const SceneView& view);

    Point aim(const SceneView& view);
    Point aimAtTool(const SceneView& view);
    Point inFace();
    Point inside(const engine::Rect& r);
    void moveAlong(std::vector<Step>& out, Point& at, Point to, int stepLength, int finger);
    void frames(std::vector<Step>& out, int count);

    int weightOf(const Kind& kind, const SceneView& view) const;
    static const std::vector<Kind>& kinds();
    Random random_;
    Point lastStrokeStart_{-1, -1};
};

}  // namespace monkey
