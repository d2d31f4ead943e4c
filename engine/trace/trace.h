#pragma once
// The JSON Lines trace of a run: one record a line, `t` in simulated
// seconds, in the order of the calls that make them. Records: scene, host,
// log, music, effect, store, dump, end. With no file open nothing is written.

#include <cstdio>
#include <string>

namespace engine {

class Node;

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool open(const std::string& path);  // false when the file cannot be made
    void close();
    bool isOpen() const { return file_ != nullptr; }
    // Why a record could not be written (a full disk), from the first
    // failure on; empty while every record has reached the file. Final once
    // the trace is closed.
    const std::string& error() const { return error_; }

    void scene(double t, const std::string& name, double fade);
    void host(double t, const std::string& message);
    void log(double t, const std::string& text);
    void music(double t, const std::string& action, const std::string& file, bool loop);
    void musicStop(double t);
    void effect(double t, const std::string& file, bool loop);
    void effectsStopped(double t);
    void store(double t, const std::string& key, int value);
    void dump(double t, const Node& scene);
    void end(double t);

private:
    void line(const std::string& json);
    void noteFailure();
    std::FILE* file_ = nullptr;
    std::string error_;
};

std::string jsonEscape(const std::string& text);

}  // namespace engine
