#pragma once
// The shared reader of the generator's text sources: lines of
// whitespace-separated words, "quoted strings" kept whole, and comments
// that start with a '#' followed by a space (so "#ff8800" stays a colour).

#include <filesystem>
#include <string>
#include <vector>

namespace draw {

struct Word {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;  // 1-based, for messages
    int indent = 0;  // leading spaces
    std::vector<Word> words;
};

// Non-empty lines of a file, comments removed. Throws on a missing file.
std::vector<Line> readLines(const std::filesystem::path& path);

// "file:line: message" as a std::runtime_error.
[[noreturn]] void fail(const std::filesystem::path& path, int line, const std::string& message);

}  // namespace draw
