/*
 * Gives the fuzz checks one temporary folder per process, whole-file reading and writing, and a
 * common way to fail: a message on stderr, then an abort.
 */
#include "tests/fuzz/fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzz_support {
namespace {

struct Scratch {
    std::string path;
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "barbershop-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real name
        // afterwards.
        if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& scratchFolder() {
    // Made on the first call and removed at normal exit; an abort skips the removal.
    static const Scratch scratch;
    return scratch.path;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write " + path);
    // An empty input skips fwrite and leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fail("cannot write " + path);
    std::fclose(f);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz_support
