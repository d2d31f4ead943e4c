#pragma once
// The core's own services behind the interfaces in services.h that have no
// folder of their own: the sound, which the backend's audio device plays,
// and the bridge to the host. The texture cache (engine/pictures), the store
// (engine/store) and the recorder every service reports to (engine/trace)
// are declared beside their code.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/backend/audio_device.h"
#include "engine/core/paths.h"
#include "engine/services.h"
#include "engine/trace/recorder.h"

namespace engine {

class AudioService final : public Audio {
public:
    AudioService(Recorder& recorder, std::unique_ptr<AudioDevice> device, const AssetFiles& files,
                 Arrivals& arrivals)
        : recorder_(recorder), device_(std::move(device)), files_(files), arrivals_(arrivals) {}
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;
    // Music asked for before its file had come starts once it has (each frame).
    void startArrivedMusic();

private:
    struct Music {
        std::string file;
        bool loop = false;
    };
    void startMusic(const Music& music);
    void reportMissing(const std::string& file);
    Recorder& recorder_;
    std::unique_ptr<AudioDevice> device_;
    const AssetFiles& files_;
    Arrivals& arrivals_;
    std::set<std::string> reported_;
    std::optional<Music> waitingMusic_;
};

class HostService final : public Host {
public:
    explicit HostService(Recorder& recorder) : recorder_(recorder) {}
    void send(const std::string& name) override { recorder_.host(name); }

private:
    Recorder& recorder_;
};

}  // namespace engine
