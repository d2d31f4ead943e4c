#pragma once
// Every scene of the game by name, in the order a player meets them, with
// where each one's next button leads. The game hands its map to the kit
// once, before its first scene (see game/road/); the hand-overs, the next
// buttons and --scene read it from here, so the kit never reaches up into
// the game for a scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace game {

// A function, so a tool can wrap the game's own (the web build's records
// which scene opens which file).
using SceneFactory = std::function<std::unique_ptr<engine::Scene>()>;

struct SceneEntry {
    std::string name;
    SceneFactory create;
    std::string next;  // where its next button leads; empty where it has none
};

// Replaces the map in use.
void useSceneMap(std::vector<SceneEntry> map);
const std::vector<SceneEntry>& sceneMap();

// A new scene of that name, built; nullptr for a name that is not a scene.
std::unique_ptr<engine::Scene> createSceneNamed(const std::string& name);
std::vector<std::string> sceneNames();
// Where the next button of `scene` leads; empty when it leads nowhere.
std::string nextSceneOf(const std::string& scene);

}  // namespace game
