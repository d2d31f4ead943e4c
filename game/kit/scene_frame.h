#pragma once
// The frame every scene is built on: creation through a static
// createScene, the touch listener and back key, the shuttling next button
// and its one-second hand-over along the scene map, the hidden exit dialog,
// and what freezes before which fade.

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/kit/hand_over.h"

namespace game {

// How a scene's frame behaves: its next button (where it leads is the
// scene map's, see scene_map.h) and what happens as the scene fades out.
struct FrameSpec {
    bool nextShownAtStart = false;
    engine::Vec2 nextButtonPos{540, 958};  // (540, 138) in the final scene
    bool freezeBeforeNext = false;         // stop every action before the next fade
    bool freezeBeforeBack = false;         // stop every action before the back-key fade
    bool backKeyRearms = false;            // clear backKeyHandled 1 s after the back key
};

// An activity scene's frame: its next button at the top, hidden until the
// work is done; it stands still before the back-key fade and may go back
// again once that fade is over.
inline constexpr FrameSpec kActivityFrame{.nextShownAtStart = false,
                                          .nextButtonPos = {540, 958},
                                          .freezeBeforeNext = false,
                                          .freezeBeforeBack = true,
                                          .backKeyRearms = true};

// The exit confirmation dialog: built hidden in every scene; nothing shows it.
struct ExitDialog {
    engine::Menu* menu = nullptr;
    engine::Sprite* overlay = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    engine::Button* icons[4] = {};
    bool isShown = false;

    void build(engine::Node* layer);  // wires every button to handle()
    void hide();
    void handle(engine::Node* sender);  // onExitDialogPressed
};

// Base of Selection1 and Play1 .. Play17.
class PlayScene : public engine::Layer {
public:
    PlayScene(const char* sceneName, const FrameSpec& frame)
        : sceneName_(sceneName), frame_(frame) {}

    const FrameSpec& frame() const { return frame_; }
    const char* sceneName() const { return sceneName_; }

    // The frame's handlers.
    void onNextPressed(engine::Node* sender);
    void onExitDialogPressed(engine::Node* sender) { exitDialog.handle(sender); }
    void onKeyReleased(engine::Key key);

protected:
    // The building prologue: the layer's own set-up, one swallowing
    // single-touch listener bound to the three handlers below, key handling.
    bool buildPrologue();
    // The next button as the frame table says (position, shown or hidden,
    // shuttling 15 points right and back every 0.6 s), alone in a menu at
    // z 25; sets nextButton. Returns the menu, so a scene can put more
    // buttons beside it (the final scene's replay button).
    engine::Menu* buildNextButton();
    void buildExitDialog() { exitDialog.build(this); }
    // Restart starBurst and stop it 1 s later on nextButton (on the layer in
    // a scene without one).
    void starFlash();
    // A finished step: its chime, then the star flash. The tool stages chime
    // "adjust.mp3"; a chosen beard and the final picture "m_adjust.mp3".
    void celebrate(const char* chime);

    virtual bool onTouchBegan(const engine::Touch&) { return true; }
    virtual void onTouchMoved(const engine::Touch&) {}
    virtual void onTouchEnded(const engine::Touch&) {}

public:
    // Public like every scene's own fields, so tests can look at them.
    engine::Button* nextButton = nullptr;
    engine::ParticleSystem* starBurst = nullptr;
    bool backKeyHandled = false;
    ExitDialog exitDialog;

private:
    const char* sceneName_;
    FrameSpec frame_;
};

// createScene for any scene class: a new engine scene named `name` holding
// one new T made from `args`, built by its `build()`; nullptr when building
// fails.
template <class T, class... Args>
std::unique_ptr<engine::Scene> makeScene(const char* name, const Args&... args) {
    auto layer = std::make_unique<T>(args...);
    if (!layer->build()) return nullptr;
    auto scene = std::make_unique<engine::Scene>(name);
    scene->addChild(std::move(layer));
    return scene;
}

// The layer of class T (or derived from it) that makeScene put in `scene`;
// nullptr when there is none.
template <class T>
T* layerOf(const engine::Scene* scene) {
    if (scene == nullptr) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

}  // namespace game
