#pragma once
// The application shell: the one application object, its answers to the
// host's life-cycle, and the process-wide sound-on flag.

#include <string>

#include "engine/app_info.h"
#include "engine/engine.h"

namespace game {

// The sound-on flag, musicState: 1: background music on, 0: off. Set to 1
// when the application object is made; not saved, so every start of the
// process begins with music on.
int getMusicState();
void setMusicState(int value);

// The game's name and its 640 x 1096 portrait design area, which the host
// gives the engine when it starts it.
const engine::AppInfo& appInfo();

class GameApplication : public engine::Application {
public:
    GameApplication();

    // Switches off the frame statistics, sets the show-all design resolution
    // of appInfo() and a 1/60 s frame interval, and runs the first scene.
    bool onLaunched() override;
    void onBackground() override;  // stops the frame loop
    void onForeground() override;  // starts it again

    // Start in this scene (a name of the scene map) instead of the splash.
    void setFirstScene(std::string name) { firstScene_ = std::move(name); }

private:
    std::string firstScene_;
};

// The native start entry point: writes the start-up log line and makes the
// one application object (called once per process; later calls return it).
GameApplication& nativeStart();

}  // namespace game
