#include "game/kit/activity_scene.h"

#include <string>
#include <utility>

#include "game/kit/store_keys.h"

namespace game {

std::vector<std::string> toolsInHand(
    std::initializer_list<std::pair<bool, const char*>> flagsAndNames) {
    std::vector<std::string> held;
    for (const auto& [inHand, name] : flagsAndNames) {
        if (inHand) held.emplace_back(name);
    }
    return held;
}

ShownLevel shownLevel(std::string what, int level, const engine::Sprite* layer) {
    ShownLevel shown;
    shown.what = std::move(what);
    shown.level = level;
    shown.layer = layer;
    if (layer) {
        shown.opacity = layer->opacity();
        shown.atRest = layer->actionCount() == 0;
    }
    return shown;
}

void ActivityScene::buildFace(const FacePictures& pictures) {
    customerNumber = readCustomerNumber();
    const std::string customerPicture = pictures.customerFixed
                                            ? std::string(pictures.customerFixed)
                                            : numbered(pictures.customerPrefix, customerNumber);
    background = addSprite(this, "bg.jpg", kScreenCentre, 0);
    customer = addSprite(this, customerPicture, kScreenCentre, 0);
    board = addSprite(this, "c_board.png", kScreenCentre, 0);
    light = addSprite(this, "c_light.png", kScreenCentre, 0);
    eyesOpen = addSprite(this, pictures.eyesOpen, kScreenCentre, 0);
    eyesClosed = addSprite(this, pictures.eyesClosed, kScreenCentre, 1);
    if (pictures.lips.picture) {
        afterShaveLips = addSprite(this, pictures.lips.picture, pictures.lips.position, 0);
        afterShaveLips->setVisible(pictures.lips.visible);
    }
}

}  // namespace game
