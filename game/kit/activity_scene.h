#pragma once
// The base of the four activity families (wash, dry and comb, shave and
// trim, beard style): the frame, and the customer's face, which every one of
// them builds the same way from its customer's pictures.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite.h"
#include "game/kit/layout.h"
#include "game/kit/scene_frame.h"
#include "game/kit/tools.h"

namespace game {

struct LipsPicture {
    const char* picture = nullptr;  // nullptr: this customer has no lips layer
    engine::Vec2 position = kScreenCentre;
    bool visible = false;
};

// One customer's face pictures, as every one of his scenes shows them.
struct FacePictures {
    const char* customer;  // him in the chair, face and shoulders
    const char* eyesOpen;
    const char* eyesClosed;
    LipsPicture lips;
};

// What one customer's scene of a family does otherwise than the family's
// other scenes, each with its reason where it is set.
struct SceneQuirks {
    // His lips layer placed here in this scene instead.
    std::optional<engine::Vec2> lipsAt;
    // The next button shows from the start: the player may go on before
    // doing anything here.
    bool nextShownAtStart = false;
    // Every action stops as the next button is pressed, so the scene stands
    // still under the fade instead of moving on.
    bool freezeBeforeNext = false;
};

// The frame of an activity scene with these quirks.
FrameSpec activityFrame(const SceneQuirks& quirks);

// A level of the scene's state and the layer that shows it.
struct ShownLevel {
    std::string what;  // such as "foam 2"
    int level = 0;
    int opacity = 0;                      // what the layer shows now
    bool atRest = true;                   // no action is changing the layer
    const engine::Node* layer = nullptr;  // several levels may share one layer
};

// What an activity scene's state says at this moment, read without changing
// anything. For checks from outside the game (the monkey); the game itself
// never asks.
struct ActivityState {
    std::vector<std::string> toolsInHand;
    bool busy = false;
    std::vector<ShownLevel> levels;
};

// The names of the tools whose flag says they are in hand.
std::vector<std::string> toolsInHand(
    std::initializer_list<std::pair<bool, const char*>> flagsAndNames);

// One level as `layer` shows it.
ShownLevel shownLevel(std::string what, int level, const engine::Sprite* layer);

class ActivityScene : public PlayScene {
public:
    virtual ActivityState inspect() const = 0;

protected:
    ActivityScene(const char* sceneName, const FacePictures& face, const SceneQuirks& quirks);

    // Reads customerNumber, then stacks the face in this order (equal z
    // draws in the order added), all at z 0 at the centre but where said:
    // background, customer, board, light, eyes open, eyes closed (z 1, over
    // the open ones), the lips layer where the customer has one (where his
    // table or the scene's quirks put it). The pictures are his row's,
    // whoever "final" names: a scene shows its own customer. A family lays
    // its beard over the face.
    void buildFace();
    // How every family but the beard style starts building: the frame's
    // prologue, the exit dialog, the next button, then the face. False when
    // the layer's own set-up fails.
    bool buildFrameAndFace();
    // How every family ends it: the star burst at `at`, then the blinking
    // eyes.
    void addStarsAndBlink(engine::Vec2 at);

    // How a tool's stage ends (see endStage): the next tool opens, the
    // finished one leaves for `exit`, and the stage's chime and star flash
    // follow.
    void finishStage(Tool& tool, Tool& next, engine::Vec2 exit, double exitSeconds, bool& isBusy);
    // How the last one ends: its tool leaves the same way, and once every
    // tool of `chain` is done the next button shows with the chime and the
    // star flash.
    void finishLastStage(Tool& tool, std::initializer_list<const Tool*> chain, engine::Vec2 exit,
                         double exitSeconds, bool& isBusy);

    // The face, in the words the game uses for it.
    engine::Sprite* background = nullptr;
    engine::Sprite* customer = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* light = nullptr;
    engine::Sprite* eyesOpen = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* afterShaveLips = nullptr;  // the lips layer, when the customer has one
    std::int64_t customerNumber = 0;

private:
    FacePictures face_;
    std::optional<engine::Vec2> lipsAt_;
};

}  // namespace game
