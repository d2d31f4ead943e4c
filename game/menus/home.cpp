/*
 * Builds the menu a player starts from and keeps its music switch in step with the stored music
 * state. Three groups are built: the two sound buttons, an animated picture, and the play and
 * rate-us buttons. One handler serves play and rate-us and tells them apart by sender, while the
 * sound handler goes by which button is visible. Where play leads comes from the scene map, so
 * that map must be in use before play is pressed.
 */
#include "game/menus/home.h"

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "game/kit/effects.h"
#include "game/kit/host_messages.h"
#include "game/kit/layout.h"
#include "game/kit/scene_map.h"
#include "game/shell/game_application.h"

namespace game {
namespace {
constexpr const char* kMusic = "m_bg.mp3";
constexpr int kMoreGamesFrames = 9;
constexpr double kMoreGamesFrameSeconds = 0.3;
}  // namespace

std::unique_ptr<engine::Scene> Home::createScene() { return makeScene<Home>("Home"); }

bool Home::build() {
    if (!Layer::init()) return false;
    privateMessage("showSlot1");
    privateMessage("cacheSlot2");
    // Buttons only: no touch listener, so the pictures take no touch.
    addKeyListener([this](engine::Key key) { onKeyReleased(key); });
    buildSoundButtons();

    background = addSprite(this, "h_bg.png", kScreenCentre, 0);

    buildMoreGamesPicture();
    buildPlayAndRateUs();
    exitDialog.build(this);
    return true;
}

void Home::buildSoundButtons() {
    using engine::Button;
    auto handler = [this](engine::Node* sender) { onSoundPressed(sender); };
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // Sound-off goes in last, so it lies on top and takes the touch while
    // both show.
    soundOnButton =
        menu->addButton(Button::create("h_btn_soundOn.png", "h_btn_soundOn_p.png", handler));
    soundOffButton =
        menu->addButton(Button::create("h_btn_soundOff.png", "h_btn_soundOff_p.png", handler));
    soundOnButton->setPosition(soundButtonPos);
    soundOffButton->setPosition(soundButtonPos);
    addChild(std::move(menu), 1);

    // A visible sound-off button means the music is off. With state 1 it is hidden and the music
    // starts; otherwise both buttons show, the sound-off one on top, until the first press leaves
    // just one.
    if (getMusicState() == 1) {
        engine::audio().playMusic(kMusic, true);
        soundOffButton->setVisible(false);
    } else {
        soundOffButton->setVisible(true);
    }
}

void Home::buildMoreGamesPicture() {
    using namespace engine;
    moreGamesPicture = addSprite(this, "h_more_1.png", moreGamesPicturePos, 0);
    moreGamesPicture->setRotation(2);

    // Nine pairs of swap and wait make 18 steps, and one round lasts 9 x 0.3 = 2.7 s before it
    // repeats from the first picture.
    std::vector<Action> steps;
    for (int i = 1; i <= kMoreGamesFrames; ++i) {
        const std::string file = "h_more_" + std::to_string(i) + ".png";
        Sprite* sprite = moreGamesPicture;
        // The file name is captured by value because the step runs long after this turn of the
        // loop has ended.
        steps.push_back(call([sprite, file] { swapPicture(sprite, file); }));
        steps.push_back(delay(kMoreGamesFrameSeconds));
    }
    moreGamesPicture->run(repeatForever(sequence(std::move(steps))));
}

void Home::buildPlayAndRateUs() {
    using namespace engine;
    auto handler = [this](Node* sender) { onPlayOrRateUsPressed(sender); };
    auto menu = Menu::create();
    menu->setPosition(0, 0);

    playButton = menu->addButton(Button::create("h_btn_play.png", "h_btn_play_p.png", handler));
    playButton->setPosition(playButtonPos);
    playButton->setRotation(2.3f);
    playButton->run(repeatForever(sequence(scaleTo(1.0, 0.8f), scaleTo(1.0, 1.0f))));

    rateUsButton =
        menu->addButton(Button::create("h_btn_rateUs.png", "h_btn_rateUs_p.png", handler));
    rateUsButton->setPosition(rateUsButtonPos);
    // The first turn goes from upright to 7 degrees; after that it swings 14 degrees each second,
    // between 7 and -7.
    rateUsButton->run(repeatForever(sequence(rotateTo(1.0, 7.0f), rotateTo(1.0, -7.0f))));

    addChild(std::move(menu), 4);
}

void Home::onPlayOrRateUsPressed(engine::Node* sender) {
    playEffect("m_click.mp3");
    if (sender == playButton) {
        handOverTo(nextSceneOf("Home"), kHandOverFade, {.at = playButton});
    } else if (sender == rateUsButton) {
        privateMessage("rateUs");
    } else if (moreGamesButton != nullptr && sender == moreGamesButton) {
        privateMessage("moreGames");
    }
}

void Home::onSoundPressed(engine::Node*) {
    // Decided by what shows, not by who sent it: the two buttons share a place.
    if (soundOffButton->isVisible()) {
        setMusicState(1);
        soundOffButton->setVisible(false);
        soundOnButton->setVisible(true);
        engine::audio().playMusic(kMusic, true);
    } else if (soundOnButton->isVisible()) {
        setMusicState(0);
        soundOffButton->setVisible(true);
        soundOnButton->setVisible(false);
        engine::audio().stopMusic();
    }
}

void Home::onKeyReleased(engine::Key key) {
    // The flag lets the back key through once, so further presses while the game is ending neither
    // click nor call end() again.
    if (key != engine::Key::Back || backKeyHandled) return;
    backKeyHandled = true;
    playEffect("m_click.mp3");
    engine::director().end();
}

}  // namespace game
