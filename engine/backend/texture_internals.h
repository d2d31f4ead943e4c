#pragma once
// What a Texture keeps from the game: the decode still to be collected (the
// engine's texture cache hands it to the loader threads) and a renderer's
// own copy of the pixels (a backend's renderer makes it on first draw). Only
// the engine and its backends include this.

#include <memory>
#include <utility>

#include "engine/pictures/texture.h"

namespace engine {

// A renderer's copy of a picture (GPU or renderer textures), kept with the
// picture and let go with it.
class RendererCopy {
public:
    virtual ~RendererCopy() = default;
};

class TextureInternals {
public:
    static std::shared_ptr<PictureLoad>& pending(Texture& t) { return t.pending_; }
    static const std::shared_ptr<PictureLoad>& pending(const Texture& t) { return t.pending_; }
    static RendererCopy* rendererCopy(const Texture& t) { return t.rendererCopy_.get(); }
    static void setRendererCopy(Texture& t, std::shared_ptr<RendererCopy> copy) {
        t.rendererCopy_ = std::move(copy);
    }
};

}  // namespace engine
