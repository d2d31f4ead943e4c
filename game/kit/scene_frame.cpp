#include "game/kit/scene_frame.h"

#include <array>

#include "engine/actions.h"
#include "engine/engine.h"
#include "game/kit/animations.h"
#include "game/kit/effects.h"
#include "game/kit/layout.h"
#include "game/kit/scene_map.h"

namespace game {
namespace {

constexpr engine::Vec2 kNextTop{540, 958};
constexpr engine::Vec2 kNextBottom{540, 138};

// Where each scene's next button sits and leads, and which scenes stand
// still while they fade out. The activity scenes freeze before the back-key
// fade (their sounds stop with them) and may go back again once their fade
// is over.
//  scene        next   shown  position     leads to      freeze next/back  rearm
constexpr std::array<FrameSpec, 18> kFrames{{
    {"Selection1", false, false, {}, nullptr, false, false, false},
    {"Play1", true, false, kNextTop, "Play2", true, true, true},
    {"Play2", true, false, kNextTop, "Play3", true, true, true},
    {"Play3", true, false, kNextTop, "Play4", true, true, true},
    {"Play4", true, false, kNextTop, "Play17", false, true, true},
    {"Play5", true, false, kNextTop, "Play6", false, true, true},
    {"Play6", true, false, kNextTop, "Play7", false, true, true},
    {"Play7", true, false, kNextTop, "Play8", false, true, true},
    {"Play8", true, true, kNextTop, "Play17", false, true, true},
    {"Play9", true, false, kNextTop, "Play10", false, true, true},
    {"Play10", true, false, kNextTop, "Play11", false, true, true},
    {"Play11", true, false, kNextTop, "Play12", false, true, true},
    {"Play12", true, true, kNextTop, "Play17", true, true, true},
    {"Play13", true, false, kNextTop, "Play14", false, true, true},
    {"Play14", true, false, kNextTop, "Play15", false, true, true},
    {"Play15", true, false, kNextTop, "Play16", false, true, true},
    {"Play16", true, true, kNextTop, "Play17", false, true, true},
    {"Play17", true, true, kNextBottom, "Selection1", false, false, false},
}};

// A scene whose name has no row gets no next button and no freezing; its
// name is logged so the missing row is found.
constexpr FrameSpec kNoFrame{"", false, false, {}, nullptr, false, false, false};

constexpr engine::Vec2 kPanelPos{320, 616};
constexpr engine::Vec2 kYesPos{215, 376};
constexpr engine::Vec2 kNoPos{425, 376};
constexpr std::array<engine::Vec2, 4> kIconPos{{{210, 746}, {430, 746}, {210, 526}, {430, 526}}};

}  // namespace

const FrameSpec& frameSpec(const std::string& scene) {
    for (const FrameSpec& row : kFrames) {
        if (scene == row.scene) return row;
    }
    if (engine::isInstalled()) engine::log("scene frame: no frame row for " + scene);
    return kNoFrame;
}

bool handOverTo(const std::string& sceneName, double fadeSeconds) {
    auto scene = createSceneNamed(sceneName);
    if (!scene) {
        engine::log("scene frame: cannot build " + sceneName + ", staying here");
        return false;
    }
    engine::director().replace(std::move(scene), fadeSeconds);
    return true;
}

// Exit dialog ------------------------------------------------------------

void ExitDialog::build(engine::Node* layer) {
    using engine::Button;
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
        Animations::scaleUpDown2(icons[i]);
    }
    menu = layer->addChild(std::move(dialogMenu), 515);

    overlay = addSprite(layer, "e_overlay.png", kScreenCentre, 512);
    overlay->setOpacity(200);
    panel = addSprite(layer, "e_exitGame.png", kPanelPos, 514);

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

PlayScene::PlayScene(const char* sceneName) : frame_(&frameSpec(sceneName)) {}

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
    nextButton = menu->addButton(Button::create(
        "c_btn_next.png", "c_btn_next_p.png", [this](Node* sender) { MenuCloseCallback(sender); }));
    nextButton->setPosition(pos);
    nextButton->setVisible(frame().nextShownAtStart);
    // It shuttles while hidden too, so it appears somewhere on its way.
    nextButton->run(repeatForever(sequence(moveTo(0.3, pos + Vec2{15, 0}), moveTo(0.3, pos))));
    return addChild(std::move(menu), 25);
}

void PlayScene::starFlash() {
    if (starBurst == nullptr) return;
    game::starFlash(starBurst, nextButton ? static_cast<engine::Node*>(nextButton) : this);
}

void PlayScene::celebrate(const char* chime) {
    playEffect(chime);
    starFlash();
}

void PlayScene::MenuCloseCallback(engine::Node* sender) {
    if (sender == nullptr || sender != nextButton) return;
    nextButton->setVisible(false);
    playEffect("m_menuClick.mp3");
    if (frame().freezeBeforeNext) stopAllRecursive();
    if (frame().nextLeadsTo) handOverTo(frame().nextLeadsTo);
}

void PlayScene::onKeyReleased(engine::Key key) {
    using namespace engine;
    if (key != Key::Back || backKeyHandled) return;
    backKeyHandled = true;
    // In an activity scene a looped tool sound held while the player leaves
    // would otherwise play on in the home scene, which never stops effects.
    // The selection and the final scene have none: their chimes play out.
    if (frame().freezeBeforeBack) stopEffects();
    playEffect("m_click.mp3");
    if (frame().freezeBeforeBack) stopAllRecursive();
    handOverTo("Home");
    if (frame().backKeyRearms) run(sequence(delay(1.0), call([this] { backKeyHandled = false; })));
}

}  // namespace game
