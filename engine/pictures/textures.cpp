// The texture cache: pictures by file name, known by their size at once and
// decoded (trimmed into bands) when first needed or ahead of a hand-over.

#include <algorithm>
#include <memory>

#include "engine/backend/texture_internals.h"
#include "engine/core/paths.h"
#include "engine/pictures/picture_load.h"
#include "engine/pictures/texture_cache.h"

namespace engine {

namespace {
// Where the frames make pictures themselves (no loader threads), they give
// it this much of a frame: a slice begun just before the end still ends
// within 4 ms.
constexpr double kDecodeSecondsPerFrame = 0.003;
}  // namespace

TextureCache::TextureCache(Recorder& recorder, const AssetFiles& files, Arrivals& arrivals)
    : recorder_(recorder),
      files_(files),
      arrivals_(arrivals),
      alive_(std::make_shared<bool>(true)) {}

TextureCache::~TextureCache() = default;

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    auto texture = std::make_shared<Texture>();
    texture->file = file;
    std::string error = file.empty() ? "no file name" : std::string();
    if (error.empty() && !arrivals_.hasFile(file)) {
        // Not remembered as broken: it is on its way, and the next ask finds it.
        recorder_.log("cannot load picture " + file + ": it has not come yet");
        return texture;
    }
    if (error.empty()) {
        const std::string path = files_.open(file);
        PictureHeader header = readPictureHeader(path);
        if (header.kind == PictureHeader::sized) {
            // Only the header is read now: building a scene must not wait for
            // its pictures. They are decoded when drawn (or ahead, on a
            // loader thread); a fault found then is logged then.
            if (pictureSizeInRange(header.width, header.height, error)) {
                texture->width = header.width;
                texture->height = header.height;
                TextureInternals::pending(*texture) =
                    std::make_shared<PictureLoad>(path, errorSink());
            }
        } else if (header.kind == PictureHeader::unreadable) {
            error = header.error;
        } else {
            // Only PNG and JPEG are pictures, and both say their size first.
            error = "not a PNG or JPEG picture";
        }
    }
    if (!error.empty()) {
        // Cached as empty, so the problem is reported once and the sprite
        // simply shows nothing.
        recorder_.log("cannot load picture " + file + ": " + error);
    }
    cache_.emplace(file, texture);
    // Without loader threads the browser decodes every picture as soon as
    // it is asked for, so it is there by the time it is drawn.
    if (!kLoaderThreads) decodeAhead(texture);
    return texture;
}

std::function<void(const std::string&)> TextureCache::errorSink() {
    std::weak_ptr<bool> alive = alive_;
    Recorder* recorder = &recorder_;
    return [alive, recorder](const std::string& text) {
        if (alive.lock()) recorder->log(text);
    };
}

std::size_t TextureCache::bytesHeld() const {
    std::size_t total = 0;
    for (const auto& [name, texture] : cache_) total += texture->bytes();
    return total;
}

void TextureCache::decodeAhead(const std::shared_ptr<Texture>& texture) {
    if (!texture || !TextureInternals::pending(*texture)) return;
    loader_.submit(TextureInternals::pending(*texture));
    decoding_.push_back(texture);
}

void TextureCache::collectDecoded() {
    loader_.decodeQueued(kDecodeSecondsPerFrame);
    std::erase_if(decoding_, [](const std::weak_ptr<Texture>& weak) {
        const auto texture = weak.lock();
        if (!texture || texture->loadIfReady()) return true;
        // A fault waits in its load, to be reported when the picture is needed.
        return TextureInternals::pending(*texture)->isDecoded();
    });
}

void TextureCache::dropUnused(const std::set<std::string>& keep) {
    std::erase_if(cache_, [&keep](const auto& entry) {
        const auto& [name, texture] = entry;
        // Pictures in use stay, and so do the broken ones (they hold nothing
        // and must not be reported again).
        const bool inUse = texture.use_count() > 1;
        const bool broken = texture->isLoaded() && texture->empty() && texture->pixels.empty();
        return !inUse && !broken && !keep.contains(name);
    });
}

std::set<std::string> TextureCache::namesInUse() const {
    std::set<std::string> names;
    for (const auto& [name, texture] : cache_) {
        if (texture.use_count() > 1) names.insert(name);
    }
    return names;
}

}  // namespace engine
