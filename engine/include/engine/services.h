#pragma once
// What the game asks of the engine besides the scene graph.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

// A picture as the engine keeps it. A game only holds one, to hand it to a
// sprite (Sprite::setTexture, and Sprite::textureSize for its size); what it
// keeps inside is the engine's own.
class Texture;

// A cache by file name. A missing or broken file is logged once and gives an
// empty texture (never null).
class Textures {
public:
    virtual ~Textures() = default;
    virtual std::shared_ptr<Texture> get(const std::string& file) = 0;
    virtual std::size_t bytesHeld() const = 0;
    virtual void clear() = 0;
};

// Music is played looped and stopped keeping its data; effects are played
// once or looped and stopped all at once. A missing or broken sound is logged
// once and stays silent.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopAllEffects() = 0;
};

// 32-bit integers by key, kept across runs. Values are kept in memory too,
// so a read returns the last write even when the file cannot be written.
class Store {
public:
    virtual ~Store() = default;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
};

// The bridge to the host application: a named message with an empty
// parameter set; no answer is expected.
class Host {
public:
    virtual ~Host() = default;
    virtual void send(const std::string& name) = 0;
};

}  // namespace engine
