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
// so a read returns the last write even when the file cannot be written; a
// write that cannot be made now goes into the file with the next one, or as
// the game ends.
class Store {
public:
    virtual ~Store() = default;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
};

// The game's files as they come. A desktop has them all from the start; a
// browser fetches them in parts while the game plays, and a scene that needs
// a part still on its way is entered once it has come. Asked by the name of
// the scene that needs them.
class Arrivals {
public:
    virtual ~Arrivals() = default;
    // How much of what `scene` needs has come, 0 to 1 (1: all of it).
    virtual double arrived(const std::string& scene) = 0;
    // The player is on his way to `scene`: what it needs comes before the rest.
    virtual void comingUp(const std::string& scene) = 0;
    // Whether `file` has come; a file no part brings counts as here.
    virtual bool hasFile(const std::string& file) = 0;
};

// Everything is here from the start.
class AllHere final : public Arrivals {
public:
    double arrived(const std::string&) override { return 1; }
    void comingUp(const std::string&) override {}
    bool hasFile(const std::string&) override { return true; }
};

// The bridge to the host application: a named message with an empty
// parameter set; no answer is expected.
class Host {
public:
    virtual ~Host() = default;
    virtual void send(const std::string& name) = 0;
};

}  // namespace engine
