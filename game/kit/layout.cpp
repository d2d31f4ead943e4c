#include "game/kit/layout.h"

#include <utility>

#include "engine/engine.h"

namespace game {

engine::Rect boxAtHome(const engine::Node* tool, engine::Vec2 home) {
    engine::Rect box = tool->boundingBox();
    const engine::Vec2 shift = home - tool->position();
    box.x += shift.x;
    box.y += shift.y;
    return box;
}

engine::Rect hitRect(const engine::Node* sprite, const Insets& insets) {
    // Every hit rectangle of the game goes through here, so the arithmetic is
    // kept in float and in this order: the scenes' insets were tuned on it.
    const engine::Vec2 position = sprite->position();
    const engine::Vec2 size = sprite->contentSize();
    engine::Rect rect;
    rect.x = position.x - 0.5f * size.x + static_cast<float>(insets.dx);
    rect.y = position.y - 0.5f * size.y + static_cast<float>(insets.dy);
    rect.width = size.x + static_cast<float>(insets.dw);
    rect.height = size.y + static_cast<float>(insets.dh);
    return rect;
}

engine::Sprite* addSprite(engine::Node* layer, const std::string& picture, engine::Vec2 at, int z) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setPosition(at);
    return layer->addChild(std::move(sprite), z);
}

void swapPicture(engine::Sprite* sprite, const std::string& picture) {
    sprite->setTexture(engine::textures().get(picture));
    sprite->setContentSize(sprite->textureSize());
}

std::string numbered(const std::string& prefix, std::int64_t number) {
    return prefix + std::to_string(number) + ".png";
}

}  // namespace game
