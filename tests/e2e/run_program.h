#pragma once
// Runs the real barbershop program as a child process (no shell: the
// arguments go to it as they are) and collects what it left behind.

#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct RunResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;  // what it printed on stdout
    std::string err;  // and on stderr
};

// Runs barbershop with `args` in the folder `workDir`, with this process's
// environment changed by `changes`: "NAME" removes a variable, "NAME=VALUE"
// sets it.
RunResult runBarbershop(const std::vector<std::string>& args, const std::string& workDir,
                        const std::vector<std::string>& changes = {});

// A new empty folder under the test's temporary folder, removed with the
// object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
std::vector<std::string> linesOf(const std::string& text);
// The width and height a PNG file's bytes give; {0, 0} for anything else.
std::pair<int, int> pngSize(const std::string& bytes);

}  // namespace e2e
