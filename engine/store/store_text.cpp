/*
 * Turns store text into values and unreadable lines, and back into text, without touching a file.
 * Parsing sorts the non-blank lines into those two groups; merging parses first, lays the changes
 * over the values and writes both groups out, so what counts as readable is decided in one place.
 */
#include "engine/store/store_text.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace engine::store_text {
namespace {

// Strict decimal, all of the text, within 32 bits.
bool parseInt32(std::string_view text, int& out) {
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, v);
    // An overflow of long long sets ec; trailing text, as in "12x", leaves end short of last.
    if (ec != std::errc() || end != last) return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// Calls `f(number, line)` for each line, without its '\n'.
template <class F>
void eachLine(std::string_view text, F f) {
    int number = 1;
    while (!text.empty()) {
        const auto end = text.find('\n');
        f(number++, text.substr(0, end));
        // A last line without '\n' still counts, while "a=1\n" gives one line, not an empty second
        // one.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

bool isSaneKey(std::string_view key) {
    // The explicit length 4 keeps the NUL in the set; without it the literal would end there.
    return !key.empty() && key.find_first_of(std::string_view("=\n\r\0", 4)) == key.npos;
}

Parsed parse(std::string_view text) {
    Parsed parsed;
    // An editor may put a UTF-8 byte-order mark first; it is no part of the
    // first key (and is not written back).
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    eachLine(text, [&](int number, std::string_view raw) {
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) return;
        const auto eq = line.find('=');
        int value = 0;
        if (eq != line.npos && isSaneKey(line.substr(0, eq)) &&
            parseInt32(line.substr(eq + 1), value)) {
            parsed.values[std::string(line.substr(0, eq))] = value;
        } else {
            // Keeps raw, not line, so a '\r' at its end survives the rewrite.
            parsed.kept.push_back({number, std::string(raw)});
        }
    });
    return parsed;
}

std::string merged(std::string_view text, const std::map<std::string, int>& changes) {
    Parsed parsed = parse(text);
    // Changes win over the text: "a=1" merged with a set to 2 gives "a=2".
    for (const auto& [key, value] : changes) parsed.values[key] = value;
    std::string out;
    for (const auto& [key, value] : parsed.values) {
        out += key;
        out += '=';
        out += std::to_string(value);
        out += '\n';
    }
    for (const KeptLine& line : parsed.kept) {
        out += line.text;
        out += '\n';
    }
    return out;
}

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (unsigned char c : text) {
        // Tested before each byte, so an escape may overshoot: 59 characters plus "\x0a" make 63.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        // The backslash is escaped too, so a literal "\x41" in the text cannot pass for an escaped
        // byte.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace engine::store_text
