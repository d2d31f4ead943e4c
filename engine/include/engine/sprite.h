#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

// A picture from a file, through the texture cache. A missing or broken file
// gives an empty texture: the sprite has no content size and draws nothing.
class Sprite : public Node {
public:
    Sprite() = default;
    explicit Sprite(const std::string& file);
    static std::unique_ptr<Sprite> create(const std::string& file) {
        return std::make_unique<Sprite>(file);
    }

    // Swaps the picture; the content size is left to the caller.
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The picture's logical size in pixels (0 x 0 without one): the content
    // size a swap to it gives.
    Vec2 textureSize() const;

    void draw(Renderer& renderer, const Affine& toDesign) const override;
    std::string picture() const override;
    void forEachPicture(
        const std::function<void(const std::shared_ptr<Texture>&)>& visit) const override;
    const char* kind() const override { return "sprite"; }

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
