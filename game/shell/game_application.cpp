#include "game/shell/game_application.h"

#include <cstdio>
#include <memory>

#include "game/kit/scene_map.h"
#include "game/road/road.h"
#include "game/shell/splash_scene.h"

namespace game {

// The flag keeps its name in the library's symbols; the game itself reads and
// writes it only through the two functions below.
int musicState = 1;

int getMusicState() { return musicState; }
void setMusicState(int value) { musicState = value; }

const engine::AppInfo& appInfo() {
    // Beside the game, on a screen wider or taller than it: the shop's
    // wallpaper, dimmed and out of focus.
    static const engine::AppInfo info{"Barbershop", {640, 1096}, "c_backdrop.jpg"};
    return info;
}

GameApplication::GameApplication() {
    musicState = 1;
    useTheRoad();
}

bool GameApplication::onLaunched() {
    engine::Engine& eng = engine::get();
    eng.setFrameStatsVisible(false);
    eng.setDesignResolution(appInfo().designSize, engine::ResolutionPolicy::ShowAll);
    eng.setFrameInterval(1.0 / 60.0);

    std::unique_ptr<engine::Scene> first;
    if (!firstScene_.empty()) {
        first = createSceneNamed(firstScene_);
        if (!first) eng.log("start-up: no scene named " + firstScene_ + ", showing the splash");
    }
    // Reached with null both when no name was set and when the name was unknown, so a mistyped
    // name still starts the game.
    if (!first) first = SplashScene::createScene();
    eng.director().run(std::move(first));
    return true;
}

void GameApplication::onBackground() { engine::get().stopLoop(); }

void GameApplication::onForeground() { engine::get().startLoop(); }

namespace {
void logNativeStart() {
    const char* line = "barbershop: native start";
    if (engine::isInstalled()) {
        engine::log(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}
}  // namespace

GameApplication& nativeStart() {
    // The comma expression gives the static a value to hold, so the line is logged on the first
    // call only, before the application is constructed below.
    static const bool logged = (logNativeStart(), true);
    static GameApplication application;
    (void)logged;
    return application;
}

}  // namespace game
