#pragma once
// The backend's sound output behind the engine's Audio service (which traces
// every call and logs a missing sound once). Paths are full file paths.

#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Each returns false when the file cannot be played (missing or broken).
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;  // keeps the music's data loaded
    virtual bool playEffect(const std::string& path, bool loop) = 0;
    virtual void stopAllEffects() = 0;
};

// Plays nothing: the headless backend's device.
class SilentAudioDevice : public AudioDevice {
public:
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    bool playEffect(const std::string&, bool) override { return true; }
    void stopAllEffects() override {}
};

}  // namespace engine
