#pragma once
// Buttons and the menus that hold them. A menu claims a touch (swallowing it)
// only when it starts on a visible, enabled button; the button shows its
// pressed picture while held on it, and fires when the touch ends on it.
// Of overlapping buttons the topmost (added later, or higher z) takes it.

#include <functional>
#include <memory>
#include <string>

#include "engine/sprite.h"

namespace engine {

class Button : public Node {
public:
    using Handler = std::function<void(Node* sender)>;

    Button(const std::string& normalPicture, const std::string& pressedPicture, Handler handler);
    static std::unique_ptr<Button> create(const std::string& normal, const std::string& pressed,
                                          Handler handler) {
        return std::make_unique<Button>(normal, pressed, std::move(handler));
    }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    void activate();  // calls the handler with this button as sender
    const std::shared_ptr<Texture>& normalTexture() const { return normal_; }
    const std::shared_ptr<Texture>& pressedTexture() const { return pressed_texture_; }

    void draw(Renderer& renderer, const Affine& toDesign) const override;
    std::string picture() const override;  // the normal picture
    void forEachPicture(
        const std::function<void(const std::shared_ptr<Texture>&)>& visit) const override;
    const char* kind() const override { return "button"; }

private:
    std::shared_ptr<Texture> normal_;
    std::shared_ptr<Texture> pressed_texture_;
    std::string normalFile_;
    Handler handler_;
    bool enabled_ = true;
    bool pressed_ = false;
};

class Menu : public Node {
public:
    Menu();
    static std::unique_ptr<Menu> create() { return std::make_unique<Menu>(); }
    Button* addButton(std::unique_ptr<Button> button, int z = 0) {
        return addChild(std::move(button), z);
    }
    const char* kind() const override { return "menu"; }

private:
    Button* buttonAt(Vec2 designPoint) const;
    Button* held_ = nullptr;
};

}  // namespace engine
