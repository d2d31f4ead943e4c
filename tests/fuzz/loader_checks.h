#pragma once
// What must hold when the game's loaders read bytes from outside: the
// store file, particle definitions and replay scripts. The fuzzers run these
// checks on generated inputs; the reliability tests run them on every file
// of the corpus, so each input a fuzzer ever broke stays a regression case.

#include <memory>
#include <string>
#include <string_view>

namespace engine::headless {
class HeadlessEngine;
}
namespace engine::sdl {
class OffscreenTarget;
}

namespace loader_checks {

// A temporary folder of its own, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Each returns what is wrong, or "" when all held.

// Loading the bytes as the store file never crashes; two stores writing
// their own keys into it both keep them, with every key already there and
// every line the store cannot read; and the file saves to the same bytes
// again.
std::string storeProblem(const std::string& bytes, const std::string& folder);

// The first byte picks what sits where the store file or its lock should be
// (a file, a FIFO, a folder, a link to /dev/zero, a device, a FIFO or a
// folder, a dangling link, a file over the store's limit); the rest is
// what it holds. A store that is no store file is never blocked on, said
// once, left as it is and kept in memory; a lock that is no file still
// locks, and one behind a link is never opened.
std::string storeKindProblem(const std::string& bytes, const std::string& folder);

// Every command the parser accepts is one the replay can run safely.
std::string scriptProblem(std::string_view text);

// Loads the bytes as a particle definition on a headless engine whose
// assets folder links to the game's real pictures; an accepted definition
// emits, moves and draws without holding more particles than it allows.
class ParticleBench {
public:
    explicit ParticleBench(const std::string& realAssetsDir);
    ~ParticleBench();
    std::string problem(const std::string& bytes);

private:
    ScratchFolder folder_;
    std::unique_ptr<engine::headless::HeadlessEngine> eng_;
    std::unique_ptr<engine::sdl::OffscreenTarget> target_;
};

bool writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace loader_checks
