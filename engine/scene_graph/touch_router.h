#pragma once
// Touch and key dispatch for the running scene: each finger remembers the
// listeners that claimed it, asked topmost first, and a swallowing claim
// hides the touch from those below. The core says when input is blocked
// (a fade, a hand-over, the loop stopped) and which scene runs.

#include <map>
#include <memory>
#include <vector>

#include "engine/node.h"

namespace engine {

// What the router asks of the engine that owns it.
class InputGate {
public:
    virtual ~InputGate() = default;
    // No input is delivered (ended, stopped, fading, a hand-over waiting).
    virtual bool inputBlocked() const = 0;
    // The loop is stopped but the game has not ended: a finger lifted now
    // gets its end when the loop runs again.
    virtual bool inputPaused() const = 0;
    virtual Node* inputScene() const = 0;  // the running scene, or null
};

class TouchRouter {
public:
    explicit TouchRouter(const InputGate& gate) : gate_(gate) {}

    void touchDown(Vec2 point, int finger);
    void touchMove(Vec2 point, int finger);
    void touchUp(Vec2 point, int finger);
    void touchCancel(int finger);
    void keyReleased(Key key);

    // The scene is being replaced: its listeners get no more events.
    void dropClaims();
    // Fingers let go while the loop was stopped get their end now.
    void endLiftedTouches();

private:
    // A listener that claimed a finger, as it was asked: its own copy, so
    // a node that changes its listeners meanwhile changes none of this touch.
    using Claim = std::shared_ptr<TouchListener>;
    struct Finger {
        Touch touch;
        std::vector<Claim> claims;
        bool lifted = false;  // let go while the loop was stopped: ends when it runs again
    };

    bool blocked() const { return gate_.inputBlocked(); }
    std::vector<Claim> listenersTopmostFirst() const;

    const InputGate& gate_;
    std::map<int, Finger> fingers_;
};

}  // namespace engine
