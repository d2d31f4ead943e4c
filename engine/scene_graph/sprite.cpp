// Sprites (engine/sprite.h), and the picture drawing a button shares with
// them (shown_picture.h).

#include "engine/sprite.h"

#include "engine/backend/renderer.h"
#include "engine/engine.h"
#include "engine/pictures/texture.h"
#include "engine/scene_graph/shown_picture.h"

namespace engine {

// No texture measures 0 by 0. Otherwise the size is read without calling load(), so asking for it
// does not decode the picture here.
Vec2 pictureSize(const std::shared_ptr<Texture>& t) {
    return t ? Vec2{static_cast<float>(t->width), static_cast<float>(t->height)} : Vec2{};
}

void drawPicture(Renderer& renderer, const std::shared_ptr<Texture>& t, const Affine& toDesign,
                 const Node& node) {
    // A fully transparent node leaves before load(), so it costs no decoding.
    if (!t || node.opacity() == 0) return;
    t->load();  // decoded when first shown
    if (t->empty()) return;
    renderer.drawTexture(*t, toDesign, DrawStyle{node.color(), node.opacity(), false});
}

// Sprite -------------------------------------------------------------------------

Sprite::Sprite(const std::string& file) {
    setTexture(textures().get(file));
    // Must follow setTexture(), since it measures texture_.
    setContentSize(pictureSize(texture_));
}

// Swaps the pointer only: the content size, and with it the anchor at its centre, stays as it was,
// so a caller wanting the new picture's size sets it from textureSize().
void Sprite::setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

Vec2 Sprite::textureSize() const { return pictureSize(texture_); }

void Sprite::draw(Renderer& renderer, const Affine& toDesign) const {
    drawPicture(renderer, texture_, toDesign, *this);
}

std::string Sprite::picture() const { return texture_ ? texture_->file : std::string(); }

void Sprite::forEachPicture(
    const std::function<void(const std::shared_ptr<Texture>&)>& visit) const {
    if (texture_) visit(texture_);
}

}  // namespace engine
