// The sound service: every call is recorded, then played by the backend's
// audio device; a sound the device cannot play is logged once.

#include "engine/core/paths.h"
#include "engine/core/services_impl.h"

namespace engine {

void AudioService::reportMissing(const std::string& file) {
    if (reported_.insert(file).second) recorder_.log("cannot play sound " + file);
}

void AudioService::playMusic(const std::string& file, bool loop) {
    recorder_.music(file, loop);
    if (!device_->playMusic(joinPath(assetsDir_, file), loop)) reportMissing(file);
}

void AudioService::stopMusic() {
    recorder_.musicStop();
    device_->stopMusic();
}

void AudioService::playEffect(const std::string& file, bool loop) {
    recorder_.effect(file, loop);
    if (!device_->playEffect(joinPath(assetsDir_, file), loop)) reportMissing(file);
}

void AudioService::stopAllEffects() {
    recorder_.effectsStopped();
    device_->stopAllEffects();
}

}  // namespace engine
