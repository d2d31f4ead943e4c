#pragma once
// The scene graph. A node's position is its centre (anchor in the middle of
// its content size), given in its parent's coordinates. A child is placed in
// its parent's picture coordinates: origin at the parent's bottom-left corner
// (position - contentSize / 2), y up. A node with no content size (layers,
// menus, plain nodes) therefore places its children relative to its
// position. Rotation is in degrees, clockwise positive; scale, opacity
// (0..255, not passed down to children) and colour tint apply to the node's
// own picture.
//
// Ownership: a parent owns its children; addChild returns a plain pointer
// that scene fields keep. A node owns its running actions and its scheduled
// update. Children draw sorted by z, ties in the order added; negative z
// draws behind the parent.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/geometry.h"

namespace engine {

class Renderer;
class RunningAction;
class Texture;

struct Touch {
    int id = 0;             // finger number; the mouse is finger 0
    Vec2 location;          // design points
    Vec2 startLocation;     // where the finger went down
    Vec2 previousLocation;  // the location of the event before this one
};

// A single-touch listener: began returns whether it claims the touch. A
// claimed touch sends its moves and its end to the claimer only; a swallowing
// claim also hides the touch from the listeners below. Listeners are asked
// topmost first (reverse drawing order).
struct TouchListener {
    bool swallow = true;
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
};

enum class Key {
    Back,  // the device's back key (Escape and Backspace on a desktop)
    Other,
};

class Node {
public:
    Node();
    virtual ~Node();
    // Nodes alive in the process: a released scene must take all of its
    // nodes with it (leak checks in tests and the monkey).
    static long liveCount();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Tree ---------------------------------------------------------------
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        adopt(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::vector<Node*> childrenInDrawOrder() const;
    // The same order, kept until a child is added or a child's z changes;
    // the reference is good until then.
    const std::vector<Node*>& sortedChildren() const;
    int z() const { return z_; }
    void setZ(int z);

    // Geometry -----------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    Vec2 contentSize() const { return contentSize_; }
    void setContentSize(Vec2 size) { contentSize_ = size; }

    // The axis-aligned box of the scaled, rotated content, in the parent's
    // coordinates.
    Rect boundingBox() const;
    // This node's picture coordinates to its parent's, and to design points.
    Affine toParentTransform() const;
    Affine toWorldTransform() const;
    Vec2 toWorld(Vec2 local) const { return toWorldTransform().apply(local); }
    Vec2 toLocal(Vec2 world) const { return toWorldTransform().inverse().apply(world); }
    Vec2 worldPosition() const;  // the anchor (centre) in design points

    // Look ---------------------------------------------------------------
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    Color3 color() const { return color_; }
    void setColor(Color3 c) { color_ = c; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisibleInTree() const;  // this node and every ancestor visible

    // Actions and updates --------------------------------------------------
    void run(Action action);
    void stopAllActions();
    // Stops every action and scheduled update of this node and all below it
    // (particle systems freeze too).
    void stopAllRecursive();
    std::size_t actionCount() const;
    void scheduleUpdate(std::function<void(double dt)> fn);
    void unscheduleUpdate();
    bool hasScheduledUpdate() const { return static_cast<bool>(update_); }

    // Advances this node's actions and scheduled update by dt (the engine
    // calls it once a frame for every node of the running scenes).
    void advance(double dt);

    // Input ----------------------------------------------------------------
    void addTouchListener(TouchListener listener);
    const std::vector<TouchListener>& touchListeners() const { return touchListeners_; }
    void addKeyListener(std::function<void(Key)> onReleased);
    const std::vector<std::function<void(Key)>>& keyListeners() const { return keyListeners_; }

    // Drawing and inspection ---------------------------------------------
    // Draws this node's own content; `toDesign` maps its picture coordinates
    // to design points. Children are drawn by the engine.
    virtual void draw(Renderer& renderer, const Affine& toDesign) const;
    virtual std::string picture() const { return {}; }  // file shown, for dumps
    // Every picture this node may draw (a button's normal and pressed
    // pictures), so the engine can decode them ahead of the first frame.
    virtual void forEachPicture(const std::function<void(const std::shared_ptr<Texture>&)>&) const {
    }
    virtual const char* kind() const { return "node"; }

    std::string name;  // optional, for logs and dumps

private:
    void adopt(std::unique_ptr<Node> child, int z);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderValid_ = false;
    int z_ = 0;
    unsigned long addedOrder_ = 0;
    Vec2 position_;
    float rotation_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Vec2 contentSize_;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool visible_ = true;
    std::vector<std::unique_ptr<RunningAction>> actions_;
    // Started while this node's actions were being advanced; they join
    // actions_ when that finishes (and first advance in the next frame).
    std::vector<std::unique_ptr<RunningAction>> pending_;
    bool advancing_ = false;
    std::function<void(double)> update_;
    std::uint64_t updateSkipPass_ = 0;
    std::vector<TouchListener> touchListeners_;
    std::vector<std::function<void(Key)>> keyListeners_;
    friend class RunningAction;
};

}  // namespace engine
