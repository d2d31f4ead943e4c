#pragma once
// The store file's text: `key=value` lines with one 32-bit integer each.
// Reading it and writing it again are kept apart from the file handling, so
// the merge of two games' writes can be checked (and fuzzed) on plain text.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::store_text {

struct KeptLine {
    int number = 0;    // 1-based, in the text it came from
    std::string text;  // as it was, without its '\n'
};

struct Parsed {
    std::map<std::string, int> values;  // the last value of each key
    std::vector<KeptLine> kept;         // lines that are not a key and an integer
};

// A key that could not be written back whole (an '=', a line break or a NUL
// would cut or split its line).
bool isSaneKey(std::string_view key);

Parsed parse(std::string_view text);

// The file that holds `text` with `changes` applied: the keys it knows,
// sorted, one line each, then every line it cannot read, unchanged and in
// their order (another version's data or a hand edit is never lost).
std::string merged(std::string_view text, const std::map<std::string, int>& changes);

// Store content as it may appear in a warning: control and non-ASCII bytes
// escaped as \xNN, cut to about `limit` characters.
std::string printable(std::string_view text, std::size_t limit = 60);

}  // namespace engine::store_text
