#pragma once
// Scenes and the scene runner.
//
// run(scene) starts the first scene. replace(scene, fadeSeconds) hands over:
// the old scene goes to black over the first half of the fade and the new one
// comes from black over the second; both keep their actions running; no
// input is delivered during a fade; at its end the old scene is released.
// A replacement asked for while a fade runs (or while another replacement is
// already waiting for this frame) is dropped and logged: the scene that asks
// is on its way out. A touch claimed by the scene being replaced gets no more
// events; the next touch goes to the new scene.

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

// What a game's scene classes derive from.
class Layer : public Node {
public:
    // The engine's own set-up of a layer; true on success.
    virtual bool init() { return true; }
    const char* kind() const override { return "layer"; }
};

// The root of one screen. `name` is what traces and logs call it.
class Scene : public Node {
public:
    explicit Scene(std::string sceneName = {}) { name = std::move(sceneName); }
    const char* kind() const override { return "scene"; }
};

class Director {
public:
    virtual ~Director() = default;
    virtual void run(std::unique_ptr<Scene> scene) = 0;
    virtual void replace(std::unique_ptr<Scene> scene, double fadeSeconds) = 0;
    virtual void end() = 0;  // the game ends after this frame

    virtual Scene* runningScene() const = 0;  // the scene being shown (the new one during a fade)
    virtual bool isFading() const = 0;
    virtual bool hasEnded() const = 0;
};

}  // namespace engine
