#include "game/kit/layout.h"

#include <utility>

namespace game {

engine::Rect boxAtHome(const engine::Node* tool, engine::Vec2 home) {
    engine::Rect box = tool->boundingBox();
    const engine::Vec2 shift = home - tool->position();
    box.x += shift.x;
    box.y += shift.y;
    return box;
}

engine::Sprite* addSprite(engine::Node* layer, const std::string& picture, engine::Vec2 at, int z) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setPosition(at);
    return layer->addChild(std::move(sprite), z);
}

}  // namespace game
