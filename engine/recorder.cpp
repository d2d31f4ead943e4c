/*
 * Keeps two records of what happens, an event list and a trace, and plays sounds on the audio
 * device. The AudioService methods called for play and stop record the request first and then turn
 * to the device, so a sound that fails to play is still on record. Music whose file has not
 * arrived waits in waitingMusic_ until startArrivedMusic() finds it there. A newer playMusic() or
 * a stopMusic() discards that wait, so at most one piece is ever waiting.
 */
#include "engine/internal/services_impl.h"

namespace engine {

// Returns the stored event so that the caller can fill in the one field its type needs. Use the
// reference at once and do not keep it across another add(), which may move the events.
CoreEvent& Recorder::add(const char* type, std::string name) {
    CoreEvent e;
    e.t = clock_();
    e.type = type;
    e.name = std::move(name);
    events_.push_back(std::move(e));
    return events_.back();
}

void Recorder::scene(const std::string& name, double fade) {
    add("scene", name).fade = fade;
    trace_.scene(clock_(), name, fade);
}

void Recorder::host(const std::string& message) {
    add("host", message);
    trace_.host(clock_(), message);
}

void Recorder::log(const std::string& text) {
    add("log", text);
    trace_.log(clock_(), text);
    if (sink_) sink_(text);
}

void Recorder::music(const std::string& file, bool loop) {
    add("music", file).loop = loop;
    trace_.music(clock_(), "play", file, loop);
}

void Recorder::musicStop() {
    add("musicStop");
    trace_.musicStop(clock_());
}

void Recorder::effect(const std::string& file, bool loop) {
    add("effect", file).loop = loop;
    trace_.effect(clock_(), file, loop);
}

void Recorder::effectsStopped() {
    add("effectsStopped");
    trace_.effectsStopped(clock_());
}

void Recorder::store(const std::string& key, int value) {
    add("store", key).value = value;
    trace_.store(clock_(), key, value);
}

void Recorder::end() {
    add("end");
    trace_.end(clock_());
}

std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    // Both "art" and "art/" joined with "a.png" give "art/a.png".
    if (dir.back() == '/') return dir + file;
    return dir + "/" + file;
}

void AudioService::reportMissing(const std::string& file) {
    // insert() tells whether the name is new, so a sound that fails again and again is logged
    // once.
    if (reported_.insert(file).second) recorder_.log("cannot play sound " + file);
}

std::string AssetFiles::open(const std::string& file) const {
    if (onOpened_) onOpened_(file);
    return joinPath(dir_, file);
}

// Audio -------------------------------------------------------------------------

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
    // Copied out first, because reset() destroys the value that waitingMusic_ holds.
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
