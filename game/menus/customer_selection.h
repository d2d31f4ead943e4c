#pragma once
// The customer selection, the scene Selection1: the pulsing customers, each
// where his row puts his button; the first one touched is shown alone,
// enlarged, moving up, and 2 s after the touch the choice is stored under
// "final" and his wash scene fades in.

#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/scene_frame.h"

namespace game {

class Selection1 : public PlayScene {
public:
    Selection1() : PlayScene("Selection1", kFrame) {}

    // No next button: choosing a customer is what leads on.
    static constexpr FrameSpec kFrame{.nextShownAtStart = false,
                                      .nextButtonPos = {},
                                      .freezeBeforeNext = false,
                                      .freezeBeforeBack = false,
                                      .backKeyRearms = false};
    static std::unique_ptr<engine::Scene> createScene();
    bool build();

    engine::Sprite* background = nullptr;
    engine::Sprite* titleText = nullptr;
    // One of each for every customer in use, in his order.
    std::vector<engine::Sprite*> customerButtons;
    std::vector<engine::Rect> customerRects;
    bool customerChosen = false;
    int chosenCustomer = 0;
    engine::Vec2 titleTextPos{230, 338};

protected:
    bool onTouchBegan(const engine::Touch& touch) override;

private:
    void choose(int index);
    void handOver();
};

}  // namespace game
