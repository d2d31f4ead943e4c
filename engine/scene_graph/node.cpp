#include "engine/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/scene_graph/action_impl.h"
#include "engine/scene_graph/draw_order.h"

namespace engine {

namespace {
// Ties in z draw in the order the children were added, across the whole
// program, so re-parenting never reshuffles equal-z siblings.
unsigned long nextAddedOrder = 0;

std::uint64_t passForNewWork() { return update_pass::running() ? update_pass::current() : 0; }
std::uint64_t passNow() { return update_pass::running() ? update_pass::current() : 0; }

}  // namespace

namespace {
std::atomic<long> liveNodes{0};
}

Node::Node() { ++liveNodes; }
Node::~Node() { --liveNodes; }
long Node::liveCount() { return liveNodes.load(); }

void Node::adopt(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    child->parent_ = this;
    child->z_ = z;
    child->addedOrder_ = ++nextAddedOrder;
    children_.push_back(std::move(child));
    drawOrderValid_ = false;
}

std::vector<Node*> Node::childrenInDrawOrder() const { return sortedChildren(); }

// Frames draw the same tree again and again: the order is sorted once and
// kept until it can have changed.
const std::vector<Node*>& Node::sortedChildren() const {
    if (drawOrderValid_) return drawOrder_;
    drawOrder_.clear();
    drawOrder_.reserve(children_.size());
    for (const auto& c : children_) drawOrder_.push_back(c.get());
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* l, const Node* r) {
        return l->z_ != r->z_ ? l->z_ < r->z_ : l->addedOrder_ < r->addedOrder_;
    });
    drawOrderValid_ = true;
    return drawOrder_;
}

void Node::setZ(int z) {
    if (z == z_) return;
    z_ = z;
    if (parent_) parent_->drawOrderValid_ = false;
}

namespace {
void collectInDrawOrder(const Node& node, std::vector<Node*>& out) {
    const auto& children = node.sortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->z() < 0; ++i) collectInDrawOrder(*children[i], out);
    out.push_back(const_cast<Node*>(&node));
    for (; i < children.size(); ++i) collectInDrawOrder(*children[i], out);
}
}  // namespace

std::vector<Node*> nodesInDrawOrder(const Node& root) {
    std::vector<Node*> out;
    collectInDrawOrder(root, out);
    return out;
}

void appendInDrawOrder(const Node& root, std::vector<Node*>& out) { collectInDrawOrder(root, out); }

// Geometry -------------------------------------------------------------------

Affine Node::toParentTransform() const {
    // Scale first, then rotate clockwise (y up), then place the anchor (the
    // centre of the content) at the position.
    float cosR = 1;
    float sinR = 0;
    if (rotation_ != 0) {  // most nodes never turn: no trigonometry for them
        const double radians = rotation_ * std::numbers::pi / 180.0;
        cosR = static_cast<float>(std::cos(radians));
        sinR = static_cast<float>(std::sin(radians));
    }
    Affine t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    const Vec2 anchor = contentSize_ * 0.5f;
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

Affine Node::toWorldTransform() const {
    Affine t = toParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->toParentTransform() * t;
    return t;
}

Vec2 Node::worldPosition() const {
    return parent_ ? parent_->toWorldTransform().apply(position_) : position_;
}

Rect Node::boundingBox() const {
    return toParentTransform().boundsOf({0, 0, contentSize_.x, contentSize_.y});
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// Actions and updates ----------------------------------------------------------

void Node::run(Action action) {
    auto impl = action.release();
    if (!impl) return;
    auto running = std::make_unique<RunningAction>(std::move(impl), passForNewWork());
    (advancing_ ? pending_ : actions_).push_back(std::move(running));
}

void Node::stopAllActions() {
    // The action whose callback asked for this may be running right now, so
    // while advancing the actions are only marked; advance() drops them.
    for (auto& a : actions_) a->stop();
    pending_.clear();
    if (!advancing_) actions_.clear();
}

void Node::stopAllRecursive() {
    stopAllActions();
    unscheduleUpdate();
    for (auto& c : children_) c->stopAllRecursive();
}

std::size_t Node::actionCount() const {
    std::size_t n = pending_.size();
    for (const auto& a : actions_) n += a->isDone() ? 0 : 1;
    return n;
}

void Node::scheduleUpdate(std::function<void(double)> fn) {
    update_ = std::move(fn);
    updateSkipPass_ = passForNewWork();
}

void Node::unscheduleUpdate() { update_ = nullptr; }

void Node::advance(double dt) {
    if (advancing_) return;
    advancing_ = true;
    const std::uint64_t pass = passNow();
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i]->advance(*this, dt, pass);
    if (update_ && !(pass != 0 && pass == updateSkipPass_)) {
        // A copy, so an update that unschedules or replaces itself is safe.
        auto fn = update_;
        fn(dt);
    }
    advancing_ = false;
    std::erase_if(actions_, [](const auto& a) { return a->isDone(); });
    for (auto& p : pending_) actions_.push_back(std::move(p));
    pending_.clear();
}

// Input ---------------------------------------------------------------------

void Node::addTouchListener(TouchListener listener) {
    touchListeners_.push_back(std::move(listener));
}

void Node::addKeyListener(std::function<void(Key)> onReleased) {
    keyListeners_.push_back(std::move(onReleased));
}

void Node::draw(Renderer&, const Affine&) const {}

}  // namespace engine
