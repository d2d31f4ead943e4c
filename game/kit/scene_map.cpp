/*
 * Holds the scene list in one vector and answers each lookup by walking it from the front, so the
 * earlier of two entries with the same name wins.
 */
#include "game/kit/scene_map.h"

#include <utility>

namespace game {
namespace {

// Created on the first call, so it exists whichever function asks first; empty until useSceneMap
// fills it.
std::vector<SceneEntry>& mapInUse() {
    static std::vector<SceneEntry> map;
    return map;
}

// The pointer leads into the vector itself: use it at once, since useSceneMap replaces the
// entries.
const SceneEntry* find(const std::string& name) {
    for (const SceneEntry& entry : mapInUse()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace

void useSceneMap(std::vector<SceneEntry> map) { mapInUse() = std::move(map); }

const std::vector<SceneEntry>& sceneMap() { return mapInUse(); }

std::unique_ptr<engine::Scene> createSceneNamed(const std::string& name) {
    const SceneEntry* entry = find(name);
    return entry ? entry->create() : nullptr;
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& entry : mapInUse()) names.push_back(entry.name);
    return names;
}

std::string nextSceneOf(const std::string& scene) {
    const SceneEntry* entry = find(scene);
    return entry ? entry->next : std::string();
}

}  // namespace game
