#pragma once
// The texture cache behind the Textures service: pictures by file name,
// known by their size at once and decoded (trimmed into bands) when first
// needed or ahead of a hand-over, on the loader threads.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/paths.h"
#include "engine/pictures/picture_load.h"
#include "engine/services.h"
#include "engine/trace/recorder.h"

namespace engine {

class TextureCache final : public Textures {
public:
    TextureCache(Recorder& recorder, const AssetFiles& files, Arrivals& arrivals);
    ~TextureCache() override;
    std::shared_ptr<Texture> get(const std::string& file) override;
    std::size_t bytesHeld() const override;  // decoded pixels
    void clear() override { cache_.clear(); }

    // Starts decoding on a loader thread, if it still waits.
    void decodeAhead(const std::shared_ptr<Texture>& texture);
    // Pictures the loader threads have decoded become their textures' own
    // (what the cache holds is then what it says it holds).
    void collectDecoded();
    // Forgets every picture nothing else holds, except those named in `keep`.
    void dropUnused(const std::set<std::string>& keep);
    // The pictures something besides the cache holds.
    std::set<std::string> namesInUse() const;

private:
    std::function<void(const std::string&)> errorSink();
    Recorder& recorder_;
    const AssetFiles& files_;
    Arrivals& arrivals_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
    std::vector<std::weak_ptr<Texture>> decoding_;  // given to the loader threads
    std::shared_ptr<bool> alive_;  // a decode finished after the cache is gone reports nothing
    PictureLoader loader_;         // last: its threads stop before the rest goes
};

}  // namespace engine
