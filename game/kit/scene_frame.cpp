/*
 * Runs what the scenes share: touch and key input, the shuttling next button, the star flash and
 * the exit dialog. Input reaches the scene through the listeners set in buildPrologue; a press of
 * the next button or the back key leads to handOverTo, and the scene's FrameSpec chooses what is
 * stopped on the way. The next button doubles as the carrier of the star flash's timer.
 */
#include "game/kit/scene_frame.h"

#include <array>

#include "engine/actions.h"
#include "engine/engine.h"
#include "game/kit/effects.h"
#include "game/kit/layout.h"
#include "game/kit/scene_map.h"

namespace game {
namespace {

constexpr engine::Vec2 kPanelPos{320, 616};
constexpr engine::Vec2 kYesPos{215, 376};
constexpr engine::Vec2 kNoPos{425, 376};
constexpr std::array<engine::Vec2, 4> kIconPos{{{210, 746}, {430, 746}, {210, 526}, {430, 526}}};

}  // namespace

// Exit dialog ------------------------------------------------------------

void ExitDialog::build(engine::Node* layer) {
    using engine::Button;
    // One handler serves all six buttons; handle tells them apart by comparing the sender with the
    // stored pointers, so each button must be kept in its field.
    auto handler = [this](engine::Node* sender) { handle(sender); };

    auto dialogMenu = engine::Menu::create();
    dialogMenu->setPosition(0, 0);
    yesButton = dialogMenu->addButton(Button::create("e_btn_yes.png", "e_btn_yes_p.png", handler));
    yesButton->setPosition(kYesPos);
    noButton = dialogMenu->addButton(Button::create("e_btn_no.png", "e_btn_no_p.png", handler));
    noButton->setPosition(kNoPos);
    for (int i = 0; i < 4; ++i) {
        const std::string icon = "e_icon_" + std::to_string(i + 1) + ".png";
        icons[i] = dialogMenu->addButton(Button::create(icon, icon, handler));
        icons[i]->setPosition(kIconPos[i]);
        breathe(icons[i]);
    }
    menu = layer->addChild(std::move(dialogMenu), 515);

    overlay = addSprite(layer, "e_overlay.png", kScreenCentre, 512);
    overlay->setOpacity(200);
    panel = addSprite(layer, "e_exitGame.png", kPanelPos, 514);

    // Last, because hide uses menu, overlay and panel, which are null until the lines above set
    // them.
    hide();
}

void ExitDialog::hide() {
    menu->setVisible(false);
    overlay->setVisible(false);
    panel->setVisible(false);
    isShown = false;
}

void ExitDialog::handle(engine::Node* sender) {
    playEffect("m_click.mp3");
    if (sender == yesButton) {
        engine::director().end();
        return;
    }
    bool closes = sender == noButton;
    for (engine::Button* icon : icons) closes = closes || sender == icon;
    if (closes) hide();
}

// Play scene frame -------------------------------------------------------

bool PlayScene::buildPrologue() {
    if (!Layer::init()) return false;
    engine::TouchListener listener;
    listener.swallow = true;
    listener.began = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    listener.moved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
    listener.ended = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    addTouchListener(std::move(listener));
    addKeyListener([this](engine::Key key) { onKeyReleased(key); });
    return true;
}

engine::Menu* PlayScene::buildNextButton() {
    using namespace engine;
    const Vec2 pos = frame().nextButtonPos;
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    nextButton = menu->addButton(Button::create("c_btn_next.png", "c_btn_next_p.png",
                                                [this](Node* sender) { onNextPressed(sender); }));
    nextButton->setPosition(pos);
    nextButton->setVisible(frame().nextShownAtStart);
    // It shuttles while hidden too, so it appears somewhere on its way.
    nextButton->run(repeatForever(sequence(moveTo(0.3, pos + Vec2{15, 0}), moveTo(0.3, pos))));
    return addChild(std::move(menu), 25);
}

void PlayScene::starFlash() {
    if (starBurst == nullptr) return;
    // The game:: is needed because the member of the same name hides the free function. The cast
    // gives both branches one pointer type, as a button and a scene pointer do not convert to one
    // another.
    game::starFlash(starBurst, nextButton ? static_cast<engine::Node*>(nextButton) : this);
}

void PlayScene::celebrate(const char* chime) {
    playEffect(chime);
    starFlash();
}

void PlayScene::onNextPressed(engine::Node* sender) {
    if (sender == nullptr || sender != nextButton) return;
    nextButton->setVisible(false);
    playEffect("m_menuClick.mp3");
    // Frozen before the hand-over, so nothing that handOverTo starts is stopped with the rest.
    if (frame().freezeBeforeNext) stopAllRecursive();
    // An empty name means the scene map leads nowhere from here, and no hand-over follows the
    // press.
    if (const std::string next = nextSceneOf(sceneName_); !next.empty())
        handOverTo(next, kHandOverFade, {.at = nextButton});
}

void PlayScene::onKeyReleased(engine::Key key) {
    using namespace engine;
    if (key != Key::Back || backKeyHandled) return;
    backKeyHandled = true;
    // In an activity scene a looped tool sound held while the player leaves
    // would otherwise play on in the home scene, which never stops effects.
    // The selection and the final scene have none: their chimes play out.
    if (frame().freezeBeforeBack) stopEffects();
    // Comes after stopEffects, which would cut the click off as well.
    playEffect("m_click.mp3");
    if (frame().freezeBeforeBack) stopAllRecursive();
    handOverTo("Home");
    // Started only after the freeze, which would have stopped this timer too and left
    // backKeyHandled set, so that later back presses were ignored.
    if (frame().backKeyRearms) run(sequence(delay(1.0), call([this] { backKeyHandled = false; })));
}

}  // namespace game
