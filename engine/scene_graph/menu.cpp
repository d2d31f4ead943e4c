// Buttons and the menus that hold them (engine/menu.h).

#include "engine/menu.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/pictures/texture.h"
#include "engine/scene_graph/shown_picture.h"

namespace engine {

// Button -------------------------------------------------------------------------

Button::Button(const std::string& normalPicture, const std::string& pressedPicture, Handler handler)
    : normal_(textures().get(normalPicture)),
      pressed_texture_(textures().get(pressedPicture)),
      normalFile_(normalPicture),
      handler_(std::move(handler)) {
    // The size comes from the normal picture alone, so pressing does not change the area that
    // takes the touch.
    setContentSize(pictureSize(normal_));
}

void Button::activate() {
    // A copy: the handler may replace itself (or much more) while it runs.
    if (auto handler = handler_) handler(this);
}

void Button::draw(Renderer& renderer, const Affine& toDesign) const {
    // Loaded only once the button is drawn pressed. If the picture is broken or not decoded yet it
    // is still empty, and the normal one is drawn instead.
    if (pressed_ && pressed_texture_) pressed_texture_->load();
    const bool showPressed = pressed_ && pressed_texture_ && !pressed_texture_->empty();
    drawPicture(renderer, showPressed ? pressed_texture_ : normal_, toDesign, *this);
}

std::string Button::picture() const { return normalFile_; }

void Button::forEachPicture(
    const std::function<void(const std::shared_ptr<Texture>&)>& visit) const {
    if (normal_) visit(normal_);
    if (pressed_texture_) visit(pressed_texture_);
}

// Menu ---------------------------------------------------------------------------

Menu::Menu() {
    // held_ is the button a finger went down on, from began until ended or cancelled. It stays set
    // while the finger strays off, so sliding back presses the button again.
    TouchListener listener;
    listener.swallow = true;
    listener.began = [this](const Touch& t) {
        if (held_) return false;  // one finger at a time works a menu
        held_ = buttonAt(t.location);
        if (!held_) return false;
        held_->setPressed(true);
        return true;
    };
    listener.moved = [this](const Touch& t) {
        if (held_) held_->setPressed(buttonAt(t.location) == held_);
    };
    listener.ended = [this](const Touch& t) {
        Button* button = held_;
        // Cleared before the handler can run, and activate() comes last, so nothing here touches
        // the menu or button after the handler has changed them.
        held_ = nullptr;
        if (!button) return;
        button->setPressed(false);
        if (buttonAt(t.location) == button) button->activate();
    };
    listener.cancelled = [this](const Touch&) {
        if (held_) held_->setPressed(false);
        held_ = nullptr;
    };
    addTouchListener(std::move(listener));
}

Button* Menu::buttonAt(Vec2 designPoint) const {
    const Affine toDesign = toWorldTransform();
    const auto& ordered = sortedChildren();
    // Walks from the last sorted child back, so where buttons overlap the one drawn on top wins.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(*it);
        if (!button || !button->isEnabled() || !button->isVisibleInTree()) continue;
        const Rect box = button->boundingBox();
        // The box is measured with all four corners because the menu may be rotated. The test then
        // uses the upright rectangle around them, which is larger than a tilted button itself.
        const Vec2 a = toDesign.apply({box.minX(), box.minY()});
        const Vec2 b = toDesign.apply({box.maxX(), box.maxY()});
        const Vec2 c = toDesign.apply({box.minX(), box.maxY()});
        const Vec2 d = toDesign.apply({box.maxX(), box.minY()});
        const float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
        const float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
        if (Rect{minX, minY, maxX - minX, maxY - minY}.contains(designPoint)) return button;
    }
    return nullptr;
}

}  // namespace engine
