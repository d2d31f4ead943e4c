// A replay script as a file: bounded before it is parsed, so a wrong file
// (a device, a picture, gigabytes of log) is refused at once instead of being
// read until memory runs out.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/desktop/script.h"

namespace host {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

ScriptResult refused(const std::string& message) {
    ScriptResult result;
    result.errors.push_back(message);
    return result;
}

// Picks a larger unit only when the size divides into it exactly, so the limit in a message is
// never rounded: 4194304 gives "4 MiB", 4096 gives "4 KiB" and 5000 stays "5000 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// The number of the first line longer than `most` bytes, or 0.
int firstLongLine(std::string_view text, std::size_t most) {
    int number = 1;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::size_t length = end == text.npos ? text.size() : end;
        // The CR of a CRLF end is not counted, so a line has the same allowance in either style.
        if (length > 0 && text[length - 1] == '\r') --length;
        if (length > most) return number;
        // A last line without a newline must leave here: npos + 1 wraps to 0, so remove_prefix
        // would take nothing and the loop would not end.
        if (end == text.npos) break;
        text.remove_prefix(end + 1);
        ++number;
    }
    return 0;
}

}  // namespace

ScriptResult readScript(std::string_view bytes, const std::string& fileName,
                        const ScriptLimits& limits) {
    if (bytes.size() > limits.bytes) {
        return refused(fileName + ": a script is at most " + sizeText(limits.bytes) +
                       "; this file is larger");
    }
    if (bytes.find('\0') != bytes.npos) {
        return refused(fileName + ": not a text file (it holds a NUL byte)");
    }
    // substr clamps its count, so a file shorter than the mark just compares unequal. The mark
    // goes before lines are measured, or its three bytes would count towards the first line.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    if (const int line = firstLongLine(bytes, limits.lineBytes)) {
        return refused(fileName + ":" + std::to_string(line) + ": a line is at most " +
                       sizeText(limits.lineBytes) + " long");
    }
    return parseScript(bytes, fileName);
}

ScriptResult loadScript(const std::string& path, const ScriptLimits& limits) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return refused("the script " + path + " is a folder, not a file");
    }
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) return refused("cannot read the script " + path);
    // One byte past the limit tells a file that is too large.
    std::string bytes;
    char buffer[65536];
    while (bytes.size() <= limits.bytes) {
        // With the default limit, 64 full reads bring 4194304 bytes and the next asks for just 1.
        // If it arrives, the size passes the limit, the loop ends and readScript refuses the text.
        const std::size_t want = std::min(sizeof buffer, limits.bytes + 1 - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, file.get());
        bytes.append(buffer, got);
        if (got < want) break;
    }
    // A short read means either the end of the file or a failure; without this check the part read
    // before a failure would go on to be parsed as a whole script.
    if (std::ferror(file.get())) return refused("cannot read the script " + path);
    return readScript(bytes, path, limits);
}

std::vector<std::string> errorLines(const ScriptResult& result, const std::string& fileName) {
    // With 20 messages kept and moreErrors at 3, the caller gets 21 lines.
    std::vector<std::string> lines = result.errors;
    if (result.moreErrors > 0) {
        lines.push_back(fileName + ": and " + std::to_string(result.moreErrors) + " more bad " +
                        (result.moreErrors == 1 ? "line" : "lines"));
    }
    return lines;
}

}  // namespace host
