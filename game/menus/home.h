#pragma once
// The home scene: background music and its switch, the play button to the
// customer selection, rate-us, the animated more-games picture. The back key
// ends the game from here.

#include <memory>

#include "engine/geometry.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/scene_frame.h"

namespace game {

class Home : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool build();

    void onPlayOrRateUsPressed(engine::Node* sender);
    void onSoundPressed(engine::Node* sender);
    void onExitDialogPressed(engine::Node* sender) { exitDialog.handle(sender); }
    void onKeyReleased(engine::Key key);

    engine::Sprite* background = nullptr;
    engine::Sprite* moreGamesPicture = nullptr;
    engine::Vec2 playButtonPos{465, 248};
    engine::Vec2 moreGamesPicturePos{105, 98};
    engine::Vec2 rateUsButtonPos{230, 78};
    engine::Vec2 soundButtonPos{550, 958};
    engine::Button* playButton = nullptr;
    engine::Button* moreGamesButton = nullptr;  // not offered: the picture takes no touch
    engine::Button* rateUsButton = nullptr;
    engine::Button* soundOffButton = nullptr;
    engine::Button* soundOnButton = nullptr;
    bool backKeyHandled = false;
    ExitDialog exitDialog;

private:
    void buildSoundButtons();
    void buildMoreGamesPicture();
    void buildPlayAndRateUs();
};

}  // namespace game
