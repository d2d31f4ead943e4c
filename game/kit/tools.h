#pragma once
// What the activity scenes do with their tools: a tool is a sprite with a
// home, picked up by a touch, following the finger, put back home. While it
// is held, each move works the regions under the finger, and each region
// shows its level as the opacity of its picture.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "game/kit/layout.h"

namespace game {

constexpr engine::Color3 kGrey{128, 128, 128};
constexpr engine::Color3 kWhite{255, 255, 255};

// A tool of an activity scene: its sprite, where it rests, the rectangle a
// touch picks it up in (taken at home once it has come in), whether it is in
// hand and whether its stage is done.
struct Tool {
    engine::Sprite* sprite = nullptr;
    engine::Vec2 home;
    engine::Rect rect;
    bool isActive = false;
    bool isDone = false;

    // The pick-up rule every tool follows: a touch on it while it is not in
    // hand, not done, nothing else keeps the scene busy and its stage is open.
    bool canPick(engine::Vec2 p, bool isBusy, bool stageOpen) const {
        return inRect(rect, p) && !isActive && !isDone && !isBusy && stageOpen;
    }
    void takeRect();
    void pick();   // in hand (see pickUp)
    void letGo();  // back home (see putHome)
};

// The one of a scene's `tools` in hand (a scene holds one at a time);
// nullptr for none.
Tool* heldTool(std::initializer_list<Tool*> tools);

// The end of a tool's stage: every effect stopped, the tool done and out of
// hand, the scene no longer busy, the next tool (if any) made available,
// and the finished one leaving for `exit`.
void endStage(Tool& tool, Tool* next, engine::Vec2 exit, double exitSeconds, bool& isBusy);

// The quick pulse of a tool that may be picked up now.
inline constexpr double kAvailablePulseHalf = 0.3;

// An endless pulse: scale to 0.9 over `half` seconds, back to 1.0 over `half`.
void pulse(engine::Node* tool, double half);
// Greyed: a tint to (128, 128, 128) over 0.5 s.
void greyOut(engine::Node* tool);
// The tool whose stage opens: it pulses quickly and tints back to white over
// 0.5 s, which tells the child it may be picked up.
void makeAvailable(engine::Node* tool);
// Picked up: scale 1, its running actions stopped, a tint to white over 0.5 s.
void pickUp(engine::Node* tool);
// Let go: it jumps home and pulses slowly (0.5 s halves).
void putHome(engine::Node* tool, engine::Vec2 home);

// A stroke's sound plays once per stroke: the first move that works something
// starts it and sets the scene's isStrokeSoundOn; clearing the flag lets the
// next move start it again.
void startStrokeSound(bool& isStrokeSoundOn, const char* file, bool loop = false);

// A level runs from 0 (nothing shows) to kFullLevel (all of it shows).
inline constexpr int kFullLevel = 255;

inline bool isFull(int level) { return level == kFullLevel; }
inline bool isEmpty(int level) { return level == 0; }

// The opacity a level shows: its low eight bits.
inline uint8_t levelOpacity(int level) { return static_cast<uint8_t>(level & 0xFF); }
inline void showLevel(engine::Sprite* picture, int level) {
    picture->setOpacity(levelOpacity(level));
}

// Whether each of the first `count` levels passes `test`.
template <std::size_t N, class Test>
bool everyLevel(const std::array<int, N>& levels, int count, Test test) {
    return std::all_of(levels.begin(), levels.begin() + count, test);
}

// The first `count` levels set to `level`, or moved by `delta`, each shown on
// its picture.
template <std::size_t N>
void setLevels(std::array<int, N>& levels, const std::array<engine::Sprite*, N>& pictures,
               int count, int level) {
    for (int k = 0; k < count; ++k) {
        levels[k] = level;
        showLevel(pictures[k], levels[k]);
    }
}
template <std::size_t N>
void stepLevels(std::array<int, N>& levels, const std::array<engine::Sprite*, N>& pictures,
                int count, int delta) {
    for (int k = 0; k < count; ++k) {
        levels[k] += delta;
        showLevel(pictures[k], levels[k]);
    }
}

// How a move picks the entries of a list it works on: the first
// `firstMatchCount` entries are one group in which only the first whose
// rectangle holds the point is worked (the rest of the group is not even
// tested); every entry after the group is tested on its own. 0 (or 1) makes
// every entry independent.
struct MatchRule {
    int firstMatchCount = 0;
};

// Calls work(i) for each of `count` entries whose rectangle, rectFor(i),
// holds p, in list order and by `rule`, while the tool is still in hand.
// One point may lie in several regions and works each of them. The work
// that finishes the stage lets go of the tool (isInHand turns false), and
// the rest of that move works nothing more: the stage ends once, with one
// chime, one star flash and one exit move, even where the point also lies
// on a region finished before. The rectangles do not change during a move,
// so the choice does not depend on what the work before it did.
template <class RectFor, class Work>
void forEachEntryAt(engine::Vec2 p, int count, const bool& isInHand, RectFor rectFor, Work work,
                    MatchRule rule = {}) {
    bool groupMatched = false;
    for (int i = 0; i < count && isInHand; ++i) {
        const bool inGroup = i < rule.firstMatchCount;
        if (inGroup && groupMatched) continue;
        if (!inRect(rectFor(i), p)) continue;
        if (inGroup) groupMatched = true;
        work(i);
    }
}

}  // namespace game
