/*
 * Gives the tests their shared tools: running the game through runCommand, a temporary folder that
 * lives as long as its object, and small readers for the files a run leaves. The readers report
 * missing or unsuitable input as an empty or zero value instead of throwing.
 */
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "processes.h"

namespace e2e {

namespace fs = std::filesystem;

// One way of starting programs for every test: the game is one of them.
RunResult runBarbershop(const std::vector<std::string>& args, const std::string& workDir,
                        const std::vector<std::string>& changes) {
    std::vector<std::string> argv = {BARBERSHOP_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, workDir, changes);
}

TempDir::TempDir() {
    std::string pattern = (fs::path(::testing::TempDir()) / "barbershop-e2e-XXXXXX").string();
    // mkdtemp writes the final name into `pattern`. If it fails, path_ stays empty and the
    // destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Leaves the text empty when the file could not be opened.
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// PNG's header has the width and height, big-endian, at bytes 16 and 20.
std::pair<int, int> pngSize(const std::string& bytes) {
    // 24 bytes are needed for both numbers to be there.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        uint32_t v = 0;
        // Bytes 0, 0, 1, 94 give 1 * 256 + 94 = 350. The cast keeps bytes above 127 from turning
        // negative.
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(v);
    };
    return {word(16), word(20)};
}

// A newline at the end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace e2e
