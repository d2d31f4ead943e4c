/*
 * Starts programs with fork and exec, sends their output to files and polls for their end.
 * runCommand is built on Child: it reserves file names, lets a Child run to its end, then reads
 * both files back and removes them. Child keeps the pid and, once the process is reaped, its
 * status; stop, the destructor and runCommand get that status through waitFor, which reaps at most
 * once. waitUntil is the same kind of polling for a condition the caller supplies.
 */
#include "processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Without a '=' the whole text is the name, so "NAME" and "NAME=VALUE" both match an entry of that
// variable.
std::string nameOf(const std::string& variable) { return variable.substr(0, variable.find('=')); }

std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool changed = false;
        for (const auto& c : changes) changed = changed || nameOf(c) == nameOf(*entry);
        if (!changed) result.push_back(*entry);
    }
    // The old entries of changed variables are gone by now. {"A=1", "B"} therefore adds A=1 and
    // leaves B unset.
    for (const auto& c : changes) {
        if (c.find('=') != std::string::npos) result.push_back(c);
    }
    return result;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive them unchanged. The
// null at the end is how exec finds the end of a list.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int statusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

// A file of our own, whose name the child's output files extend.
std::string scratchFile() {
    std::string pattern = (fs::path(::testing::TempDir()) / "barbershop-cmd-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
}

}  // namespace

bool onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

Child::Child(const std::vector<std::string>& argv, const std::string& workDir,
             const std::vector<std::string>& changes, const std::string& outPath,
             const std::string& errPath, int inheritedFd) {
    // The lists are built before the fork because allocating memory is not async-signal-safe.
    std::vector<std::string> args = argv;
    std::vector<char*> cargs = pointersTo(args);
    std::vector<std::string> environment = changedEnvironment(changes);
    std::vector<char*> cenv = pointersTo(environment);
    pid_ = fork();
    if (pid_ == 0) {
        // In the child: only async-signal-safe calls until exec.
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int none = open("/dev/null", O_RDONLY);
        // The parent sees a failed setup or exec as an ordinary exit with 127; started() is true
        // all the same.
        if (out < 0 || err < 0 || none < 0 || chdir(workDir.c_str()) != 0) _exit(127);
        dup2(none, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Clearing the descriptor flags drops close-on-exec, which would otherwise close the pipe
        // at the exec below.
        if (inheritedFd >= 0) fcntl(inheritedFd, F_SETFD, 0);
        execvpe(cargs[0], cargs.data(), cenv.data());
        _exit(127);
    }
}

Child::~Child() {
    if (started()) stop();
}

std::optional<int> Child::waitFor(double seconds) {
    // A reaped pid must not be waited for again, so later calls get the stored status.
    if (status_ || !started()) return status_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = statusOf(status);
            return status_;
        }
        // With no child left to wait for, -1 is stored so that callers looping on waitFor come to
        // an end.
        if (done < 0 && errno != EINTR) {
            status_ = -1;
            return status_;
        }
        // Checked after the poll, so waitFor(0) still asks once.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int Child::stop() {
    if (!started()) return -1;
    if (!waitFor(0)) {
        kill(pid_, SIGTERM);
        if (!waitFor(5)) {
            kill(pid_, SIGKILL);
            waitFor(5);
        }
    }
    return status_.value_or(-1);
}

RunResult runCommand(const std::vector<std::string>& argv, const std::string& workDir,
                     const std::vector<std::string>& changes) {
    const std::string base = scratchFile();
    const std::string outPath = base + ".out";
    const std::string errPath = base + ".err";
    RunResult result;
    {
        // The inner block ends the Child before its output files are read and removed.
        Child child(argv, workDir, changes, outPath, errPath);
        if (child.started()) {
            while (!child.waitFor(60)) {}
            result.status = *child.waitFor(0);
        }
    }
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    for (const auto& path : {base, outPath, errPath}) {
        std::error_code ec;
        fs::remove(path, ec);
    }
    return result;
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Asks once more, since the condition may have come true during the last sleep.
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace e2e
