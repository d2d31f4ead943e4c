/*
 * Turns finger and key events into listener calls on the running scene. A press stores the
 * listeners that claim it under the finger's id, and later moves, lifts and cancels go to that
 * list without searching the tree again. A callback may start a hand-over, so the gate is asked
 * again after each one and delivery stops once it blocks.
 */
#include "engine/scene_graph/touch_router.h"

#include <functional>

#include "engine/scene_graph/draw_order.h"

namespace engine {

// Reversed draw order puts the node painted last first; the listeners of one node keep the order
// they were added.
std::vector<TouchRouter::Claim> TouchRouter::listenersTopmostFirst() const {
    std::vector<Claim> out;
    auto nodes = nodesInDrawOrder(*gate_.inputScene());
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (const TouchListener& l : (*it)->touchListeners()) {
            out.push_back(std::make_shared<TouchListener>(l));
        }
    }
    return out;
}

void TouchRouter::dropClaims() {
    for (auto& [id, finger] : fingers_) finger.claims.clear();
}

void TouchRouter::endLiftedTouches() {
    // Ids are gathered first because touchUp() erases from fingers_; each is looked up again since
    // an earlier callback may have ended or re-pressed it.
    std::vector<int> lifted;
    for (const auto& [id, finger] : fingers_) {
        if (finger.lifted) lifted.push_back(id);
    }
    for (int id : lifted) {
        if (auto it = fingers_.find(id); it != fingers_.end() && it->second.lifted)
            touchUp(it->second.touch.location, id);
    }
}

void TouchRouter::touchDown(Vec2 point, int id) {
    if (auto it = fingers_.find(id); it != fingers_.end())
        touchCancel(id);  // a lost up: end it first
    Finger& finger = fingers_[id];
    finger.touch = {id, point, point, point};
    if (blocked()) return;
    for (const Claim& c : listenersTopmostFirst()) {
        if (!c->began) continue;
        const bool claimed = c->began(finger.touch);
        if (blocked()) return;  // it started a hand-over: the touch is gone with the scene
        if (!claimed) continue;
        finger.claims.push_back(c);
        // With A declining, B claiming and C claiming with swallow, the finger holds B and C, and
        // D below is not asked.
        if (c->swallow) break;
    }
}

void TouchRouter::touchMove(Vec2 point, int id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end() || it->second.lifted) return;  // not down (a mouse with no button)
    Touch& t = it->second.touch;
    // Tracked even while blocked: after an undelivered move from 10 to 40, the next move to 45
    // reports a step of 5, not 35.
    t.previousLocation = t.location;
    t.location = point;
    if (blocked()) return;
    const Touch touch = t;
    const auto claims = it->second.claims;
    for (const Claim& c : claims) {
        if (c->moved) c->moved(touch);
        if (blocked()) return;
    }
}

void TouchRouter::touchUp(Vec2 point, int id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    if (gate_.inputPaused()) {
        it->second.lifted = true;
        it->second.touch.previousLocation = it->second.touch.location;
        it->second.touch.location = point;
        return;
    }
    Touch touch = it->second.touch;
    touch.previousLocation = touch.location;
    touch.location = point;
    // Taken out and erased before the callbacks run, so one that presses the same id again starts
    // a fresh entry.
    const auto claims = std::move(it->second.claims);
    fingers_.erase(it);
    if (blocked()) return;
    for (const Claim& c : claims) {
        if (c->ended) c->ended(touch);
        if (blocked()) return;
    }
}

void TouchRouter::touchCancel(int id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    const Touch touch = it->second.touch;
    const auto claims = std::move(it->second.claims);
    fingers_.erase(it);
    for (const Claim& c : claims) {
        if (c->cancelled) c->cancelled(touch);
        if (blocked()) return;
    }
}

void TouchRouter::keyReleased(Key key) {
    if (blocked()) return;
    // Gathered before any call, because a callback may change the tree or the listener lists.
    std::vector<std::function<void(Key)>> listeners;
    for (Node* n : nodesInDrawOrder(*gate_.inputScene())) {
        for (const auto& l : n->keyListeners()) listeners.push_back(l);
    }
    for (const auto& l : listeners) {
        if (l) l(key);
        if (blocked()) return;
    }
}

}  // namespace engine
