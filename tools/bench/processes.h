#pragma once
// The programs the window figures start (the X server, the game), with what
// /proc says of them while they run.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The descriptor a started program finds its report pipe under.
constexpr int kReportFd = 3;

// A program started beside the benchmark and stopped when this goes.
// `environment` changes are "NAME=value" (set) or "NAME" (removed); the
// descriptor `keepFd` is open in it as kReportFd (a pipe it reports on);
// its output goes to `logPath`.
class Program {
public:
    static std::unique_ptr<Program> start(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& environment,
                                          const std::string& logPath, int keepFd = -1);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // User and system time of every thread so far, in seconds.
    std::optional<double> cpuSeconds() const;
    // Resident size now, in MB (VmRSS).
    std::optional<double> residentMb() const;
    void stop();

private:
    explicit Program(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    bool ended_ = false;
};

// The first line `fd` gives within `seconds` (without its newline); empty
// when none comes.
std::string readLine(int fd, double seconds);

// Whether `program` is found on PATH.
bool onPath(const std::string& program);

}  // namespace bench
