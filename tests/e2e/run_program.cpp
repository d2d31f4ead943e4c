#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::string nameOf(const std::string& variable) { return variable.substr(0, variable.find('=')); }

// This process's environment with the changes made, built before the fork
// so the child only has to exec.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool changed = false;
        for (const auto& c : changes) changed = changed || nameOf(c) == nameOf(*entry);
        if (!changed) result.push_back(*entry);
    }
    for (const auto& c : changes) {
        if (c.find('=') != std::string::npos) result.push_back(c);
    }
    return result;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

RunResult runBarbershop(const std::vector<std::string>& args, const std::string& workDir,
                        const std::vector<std::string>& changes) {
    std::string outPath = workDir + "/.stdout";
    std::string errPath = workDir + "/.stderr";
    std::vector<std::string> argv = {BARBERSHOP_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs = pointersTo(argv);
    std::vector<std::string> environment = changedEnvironment(changes);
    std::vector<char*> cenv = pointersTo(environment);

    pid_t pid = fork();
    if (pid == 0) {
        // In the child: only async-signal-safe calls until exec.
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int none = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || none < 0 || chdir(workDir.c_str()) != 0) _exit(127);
        dup2(none, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(cargs[0], cargs.data(), cenv.data());
        _exit(127);
    }
    RunResult result;
    if (pid < 0) return result;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

TempDir::TempDir() {
    std::string pattern = (fs::path(::testing::TempDir()) / "barbershop-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace e2e
