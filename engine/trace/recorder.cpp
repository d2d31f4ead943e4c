/*
 * Keeps each reported call in two forms: a CoreEvent in events_ and a record in trace_. Each
 * reporting method appends the event first, through add(), then hands the same values to the
 * trace. Events pile up until clearEvents(), whether or not a trace file is open.
 */
#include "engine/trace/recorder.h"

namespace engine {

// The reference points into events_ and holds only until the next add() or clearEvents(), so
// callers set their extra field at once.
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

}  // namespace engine
