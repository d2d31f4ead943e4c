#pragma once
// Other programs the end-to-end tests start (an X server, xdotool, cmake,
// dpkg-deb, the installed game): run to the end, or kept running beside
// the test. No shell is involved: arguments go to the program as they are.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run_program.h"

namespace e2e {

// Whether `program` is found on PATH (or exists, for a path with a '/').
bool onPath(const std::string& program);

// Runs `argv` (argv[0] looked up on PATH) in `workDir` and waits for it.
// `changes` change the environment as for runBarbershop.
RunResult runCommand(const std::vector<std::string>& argv, const std::string& workDir = ".",
                     const std::vector<std::string>& changes = {});

// A program running beside the test; stopped when the object goes, if it
// has not ended by then. Its stdout and stderr go to the files named.
// `inheritedFd`, when given, stays open in it (a pipe it reports on).
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& workDir,
          const std::vector<std::string>& changes, const std::string& outPath,
          const std::string& errPath, int inheritedFd = -1);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit status once it has ended (-1 when killed by a signal), or
    // nothing if it is still running after `seconds`.
    std::optional<int> waitFor(double seconds);
    bool running() { return !waitFor(0).has_value(); }
    // Stops it (a polite signal first) and gives its exit status.
    int stop();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Asks `done` every few milliseconds until it says yes or `seconds` have
// passed; its last answer. A guard against a hang, never a measurement.
bool waitUntil(const std::function<bool()>& done, double seconds);

}  // namespace e2e
