#pragma once
// A small scene on the frame, standing in for a play scene of a given row:
// a sprite that keeps moving (to see freezing), the next button, a star
// burst and the exit dialog.

#include <memory>
#include <string>

#include "engine/actions.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/customers/customer.h"
#include "game/kit/effects.h"
#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"
#include "game/menus/customer_selection.h"
#include "game/menus/final_picture.h"

namespace kit_tests {

class FrameProbe : public game::PlayScene {
public:
    explicit FrameProbe(const char* row) : PlayScene(row, frameOf(row)) {}

    // The frame the game's scene of that name is built with.
    static game::FrameSpec frameOf(const std::string& scene) {
        if (scene == "Selection1") return game::Selection1::kFrame;
        if (scene == game::kFinalScene) return game::Play17::kFrame;
        const game::WhoseScene whose = game::whoseScene(scene);
        if (whose.customer == nullptr) return {};
        return game::activityFrame(game::quirksOf(*whose.customer, whose.activity));
    }

    bool build() {
        using namespace engine;
        if (!buildPrologue()) return false;
        mover = addChild(Sprite::create("c_comb.png"), 2);
        mover->setPosition(100, 500);
        mover->run(repeatForever(sequence(moveTo(0.5, {200, 500}), moveTo(0.5, {100, 500}))));
        if (!game::nextSceneOf(sceneName()).empty()) buildNextButton();
        starBurst = game::addStarBurst(this, {320, 528});
        buildExitDialog();
        return true;
    }

    static std::unique_ptr<engine::Scene> make(const char* row, FrameProbe** probe) {
        auto layer = std::make_unique<FrameProbe>(row);
        if (!layer->build()) return nullptr;
        *probe = layer.get();
        auto scene = std::make_unique<engine::Scene>(row);
        scene->addChild(std::move(layer));
        return scene;
    }

    using PlayScene::backKeyHandled;
    using PlayScene::exitDialog;
    using PlayScene::nextButton;
    using PlayScene::starBurst;
    using PlayScene::starFlash;

    engine::Sprite* mover = nullptr;
};

}  // namespace kit_tests
