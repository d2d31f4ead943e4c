// The sound service: every call is recorded, then played by the backend's
// audio device; a sound the device cannot play is logged once. Music asked
// for before its file has come (a browser still fetching it) plays once it
// has.

#include "engine/core/services_impl.h"

namespace engine {

void AudioService::reportMissing(const std::string& file) {
    if (reported_.insert(file).second) recorder_.log("cannot play sound " + file);
}

void AudioService::startMusic(const Music& music) {
    if (!device_->playMusic(files_.open(music.file), music.loop)) reportMissing(music.file);
}

// The call is recorded when the game makes it; a file still on its way is
// played when it comes, and what played before stops now, as it would have.
void AudioService::playMusic(const std::string& file, bool loop) {
    recorder_.music(file, loop);
    waitingMusic_.reset();
    if (arrivals_.hasFile(file)) {
        startMusic({file, loop});
        return;
    }
    device_->stopMusic();
    waitingMusic_ = Music{file, loop};
}

void AudioService::startArrivedMusic() {
    if (!waitingMusic_ || !arrivals_.hasFile(waitingMusic_->file)) return;
    const Music music = *waitingMusic_;
    waitingMusic_.reset();
    startMusic(music);
}

void AudioService::stopMusic() {
    recorder_.musicStop();
    waitingMusic_.reset();
    device_->stopMusic();
}

void AudioService::playEffect(const std::string& file, bool loop) {
    recorder_.effect(file, loop);
    if (!device_->playEffect(files_.open(file), loop)) reportMissing(file);
}

void AudioService::stopAllEffects() {
    recorder_.effectsStopped();
    device_->stopAllEffects();
}

}  // namespace engine
