/*
 * Starts and watches programs that run beside the benchmark, and reads what they report. A program
 * is spawned with its output sent to a log and, on request, one descriptor passed on. Its pid then
 * serves both to signal it and to find its CPU time and memory under /proc. The state that matters
 * is whether the child has been reaped: after that its pid may belong to another process, so
 * stopping goes through that check first.
 */
#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace bench {

namespace {

// Later changes win over earlier ones and over the inherited value. The split is at the first
// equals sign, so A=b=c sets A to b=c, and A= sets an empty value instead of removing A.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const std::string& change : changes) {
        const auto eq = change.find('=');
        if (eq == std::string::npos)
            vars.erase(change);
        else
            vars[change.substr(0, eq)] = change.substr(eq + 1);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

// The result points into the given strings, so they must outlive it and stay unchanged while it is
// used. The closing null is how the spawn call finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::unique_ptr<Program> Program::start(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment,
                                        const std::string& logPath, int keepFd) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = changedEnvironment(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they are added: descriptor 1 must already be
    // the log when 2 is copied from it, or errors would go elsewhere.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The pipe's end is made close-on-exec by its maker; its copy under
    // kReportFd stays open.
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, kReportFd);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                                    pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return nullptr;
    return std::unique_ptr<Program>(new Program(pid));
}

Program::~Program() { stop(); }

bool Program::running() {
    // Once the child is reaped its pid is free for reuse, so it is not asked about again.
    if (ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

void Program::stop() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    // The program gets about two seconds (100 waits of 20 ms) to end by itself, and each check
    // also reaps it if it has.
    for (int i = 0; i < 100 && running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        // This wait blocks, which is fine after SIGKILL, and leaves no zombie behind.
        waitpid(pid_, &status, 0);
        ended_ = true;
    }
}

std::optional<double> Program::cpuSeconds() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces: the fields start after it.
    const auto close = text.rfind(')');
    // A process that is gone gives an empty text, which ends here.
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    // Fields 3.. follow; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::atof(field.c_str());
        if (i == 15) system = std::atof(field.c_str());
    }
    if (!fields) return std::nullopt;
    // The kernel counts in clock ticks: 250 user and 50 system ticks at 100 a second make 3.0
    // seconds.
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<double> Program::residentMb() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // kB
    }
    return std::nullopt;
}

std::string readLine(int fd, double seconds) {
    std::string text;
    // One deadline covers the whole line, so a writer that trickles bytes cannot stretch the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // The writer closing its end before a newline counts as no line, even if some text came.
        if (got <= 0) return {};
        text.append(buffer, static_cast<std::size_t>(got));
    }
    // Bytes read past the newline are dropped, so a later call on the same descriptor does not see
    // them.
    return text.substr(0, text.find('\n'));
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace bench
