#pragma once
// The pictures of a scene handed over: decoded on the loader threads while
// the old scene fades out (the shown ones first, their renderer copies made
// a little each frame before the middle of the fade), and, once a scene has
// arrived, the pictures neither it nor a scene that followed it before uses
// let go, so a scene's usual successor finds its pictures still there.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/pictures/texture_cache.h"
#include "engine/scene.h"

namespace engine {

class PicturePrefetch {
public:
    explicit PicturePrefetch(TextureCache& textures) : textures_(textures) {}

    // Something has been drawn: from now on hand-overs decode ahead.
    void startDrawing() { drawing_ = true; }
    // A scene is handed over (or run first).
    void decodeAhead(const Node& scene);
    // The renderer's copies of the incoming pictures, a few at a time.
    void prepareIncoming(Renderer& renderer);
    // Before anything is drawn: the pictures `scene` shows decoded (the
    // loader threads and this one share them) and their renderer copies
    // made; its hidden ones go to the loader threads. Without loader
    // threads it makes the copies of those decoded so far and says whether
    // that was all of them (call again after the next slices).
    bool prepareNow(const Node& scene, Renderer& renderer);
    // The incoming scene shows: whatever is left is made as it is drawn.
    void incomingShown() { incoming_.clear(); }
    // `running` has arrived.
    void settle(const Scene& running);

private:
    static constexpr std::size_t kPrepareBytesPerFrame = 1u << 20;

    TextureCache& textures_;
    bool drawing_ = false;
    std::vector<std::shared_ptr<Texture>> incoming_;
    std::string settledScene_;
    std::map<std::string, std::set<std::string>> successors_;
    std::map<std::string, std::set<std::string>> sceneUses_;
};

}  // namespace engine
