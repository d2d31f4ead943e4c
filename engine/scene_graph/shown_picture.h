#pragma once
// What a sprite and a button share: a picture's logical size, which becomes
// their content size, and the drawing of it with the node's tint and opacity
// (decoded when first shown; an empty picture draws nothing).

#include <memory>

#include "engine/geometry.h"

namespace engine {

class Node;
class Renderer;
class Texture;

Vec2 pictureSize(const std::shared_ptr<Texture>& texture);
void drawPicture(Renderer& renderer, const std::shared_ptr<Texture>& texture,
                 const Affine& toDesign, const Node& node);

}  // namespace engine
