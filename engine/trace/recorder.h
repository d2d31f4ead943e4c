#pragma once
// The recorder that every service reports to: each call to the outside (a
// scene, a sound, a host message, a store write, a log line) goes into the
// trace and the event list, in the order the calls are made.

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/core.h"
#include "engine/trace/trace.h"

namespace engine {

class Recorder {
public:
    explicit Recorder(std::function<double()> clock) : clock_(std::move(clock)) {}

    Trace& trace() { return trace_; }
    const Trace& trace() const { return trace_; }
    const std::vector<CoreEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    void setLogSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

    void scene(const std::string& name, double fade);
    void host(const std::string& message);
    void log(const std::string& text);
    void music(const std::string& file, bool loop);
    void musicStop();
    void effect(const std::string& file, bool loop);
    void effectsStopped();
    void store(const std::string& key, int value);
    void end();

private:
    CoreEvent& add(const char* type, std::string name = {});
    std::function<double()> clock_;
    Trace trace_;
    std::vector<CoreEvent> events_;
    std::function<void(const std::string&)> sink_;
};

}  // namespace engine
