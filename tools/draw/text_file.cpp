/*
 * Splits text sources into numbered lines of words for parsers such as the font loader, and
 * formats their error messages. Each line is scanned once from left to right, and problems are
 * thrown as exceptions, so a caller gets either the whole file or nothing.
 */
#include "text_file.h"

#include <fstream>
#include <stdexcept>

namespace draw {

namespace {

bool startsComment(const std::string& s, size_t i) {
    return s[i] == '#' && (i + 1 == s.size() || s[i + 1] == ' ' || s[i + 1] == '\t');
}

std::vector<Word> splitWords(const std::string& s, const std::filesystem::path& path, int number) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t' || s[i] == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word begins, so a '#' inside a word or a quoted string stays text.
        if (startsComment(s, i)) break;
        if (s[i] == '"') {
            // There are no escapes: the next quote ends the string, which must close on its own
            // line.
            size_t end = s.find('"', i + 1);
            if (end == std::string::npos) fail(path, number, "unterminated string");
            words.push_back({s.substr(i + 1, end - i - 1), true});
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != '\r') ++end;
        words.push_back({s.substr(i, end - i), false});
        i = end;
    }
    return words;
}

}  // namespace

std::vector<Line> readLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        Line line;
        line.number = number;
        while (line.indent < static_cast<int>(text.size()) && text[line.indent] == ' ')
            ++line.indent;
        line.words = splitWords(text, path, number);
        // Callers may read words[0] unchecked because of this test. Skipped lines have still been
        // counted, so numbers match the file.
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

void fail(const std::filesystem::path& path, int line, const std::string& message) {
    throw std::runtime_error(path.string() + ":" + std::to_string(line) + ": " + message);
}

}  // namespace draw
