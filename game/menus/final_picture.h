#pragma once
// The final picture, the scene Play17: the chosen customer with the chosen
// beard, blinking, a burst of stars; next starts over at the customer
// selection, replay goes home.

#include <cstdint>
#include <memory>

#include "engine/geometry.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/scene_frame.h"

namespace game {

struct BeardSet;

class Play17 : public PlayScene {
public:
    // Its next button shows from the start, at the bottom: nothing is left
    // to do here but look.
    static constexpr FrameSpec kFrame{.nextShownAtStart = true,
                                      .nextButtonPos = {540, 138},
                                      .freezeBeforeNext = false,
                                      .freezeBeforeBack = false,
                                      .backKeyRearms = false};

    Play17() : PlayScene("Play17", kFrame) {}
    static std::unique_ptr<engine::Scene> createScene();
    bool build();

    void onReplayPressed(engine::Node* sender);

    engine::Sprite* background = nullptr;
    // The customer's pictures; none when "final" names no customer.
    engine::Sprite* customer = nullptr;
    engine::Sprite* eyesOpen = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* afterShaveLips = nullptr;
    engine::Sprite* eyebrows = nullptr;
    engine::Sprite* appliedBeard = nullptr;  // none when no beard of his set is named
    engine::Sprite* board = nullptr;
    engine::Sprite* resultText = nullptr;
    engine::Vec2 resultTextPos{270, 98};
    engine::Sprite* light = nullptr;
    engine::Button* replayButton = nullptr;
    std::int64_t customerNumber = 0;
    std::int64_t beardNumber = 0;

protected:
    bool onTouchBegan(const engine::Touch&) override { return false; }

private:
    void buildReplayButton(engine::Menu* menu);
    void buildPictures();
    void buildBeard(const BeardSet& set);
};

}  // namespace game
