#pragma once
// The one way a scene hands over to the next. The next scene is built and
// faded to at once when everything it needs is here, as it always is on a
// desktop. In a browser that is still fetching the game's files, the scene
// stays until they have come and shows that something is coming: the node
// the player chose keeps pulsing, or a ring of stars where he pressed fills
// as the files come; then the hand-over goes on by itself.

#include <string>

#include "engine/node.h"

namespace game {

constexpr double kHandOverFade = 1.0;

// What shows while a hand-over waits.
struct WaitSign {
    engine::Node* at = nullptr;  // the ring sits on it (the middle of the screen without)
    bool pulse = false;          // it pulses itself instead of a ring (the chosen customer)
};

// Builds the scene of that name and fades to it, or waits for its files as
// above. A name that builds no scene is logged and nothing happens (false):
// the player stays where he is. A later hand-over replaces a waiting one.
bool handOverTo(const std::string& sceneName, double fadeSeconds = kHandOverFade,
                WaitSign sign = {});

// The picture a waiting hand-over shows. It must be there before any scene
// can wait, so it comes with the game's first files.
inline constexpr const char* kWaitSignPicture = "c_star.png";

}  // namespace game
