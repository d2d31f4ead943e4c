#include "game/kit/animations.h"

#include "engine/actions.h"
#include "engine/engine.h"

namespace game {

void Animations::changetexture(engine::Sprite* sprite, std::string fileName) {
    auto texture = engine::textures().get(fileName);
    sprite->setContentSize(
        {static_cast<float>(texture->width), static_cast<float>(texture->height)});
    sprite->setTexture(std::move(texture));
}

engine::Rect Animations::rectSize(const engine::Node* sprite, int dx, int dy, int dw, int dh) {
    // Every hit rectangle of the game goes through here, so the arithmetic is
    // kept in float and in this order: the scenes' insets were tuned on it.
    const engine::Vec2 position = sprite->position();
    const engine::Vec2 size = sprite->contentSize();
    engine::Rect rect;
    rect.x = position.x - 0.5f * size.x + static_cast<float>(dx);
    rect.y = position.y - 0.5f * size.y + static_cast<float>(dy);
    rect.width = size.x + static_cast<float>(dw);
    rect.height = size.y + static_cast<float>(dh);
    return rect;
}

engine::Rect Animations::rectSize(const engine::Node* sprite, const Insets& insets) {
    return rectSize(sprite, insets.dx, insets.dy, insets.dw, insets.dh);
}

void Animations::scaleUpDown2(engine::Node* node) {
    using namespace engine;
    node->run(repeatForever(sequence(scaleTo(1.0, 0.9f), scaleTo(1.0, 1.1f))));
}

}  // namespace game
