#pragma once
// Every scene of the game by name: one table of factories (defined in
// game/scene_map.cpp), used by the hand-overs and by --scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace game {

using SceneFactory = std::unique_ptr<engine::Scene> (*)();

struct SceneEntry {
    const char* name;
    SceneFactory create;
};

const std::vector<SceneEntry>& sceneMap();
// A new scene of that name, built; nullptr for a name that is not a scene.
std::unique_ptr<engine::Scene> createSceneNamed(const std::string& name);
std::vector<std::string> sceneNames();

// The customer index (0 to 3, what "final" holds) whose activity scene this
// is, Play1 to Play16; -1 for every other scene.
int customerOfScene(const std::string& name);

// Files every run loads before anything else can show (the splash, the
// dialog every scene builds, the back key's click): a folder without them
// is not the game's assets folder.
const std::vector<std::string>& assetsEveryRunNeeds();

}  // namespace game
