// The persistent integer store: `key=value` lines, one integer a line.
// Every write replaces the whole file through a temporary file in the same
// folder that is flushed to disk before it is renamed over the old one, so
// the file on disk is always either the old or the new version, never half.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/internal/services_impl.h"

namespace engine {

namespace {

// A key that could not be written back whole (an '=', a line break or a NUL
// would cut or split its line) is refused on the way in and on the way out.
bool isSaneKey(const std::string& key) {
    return !key.empty() && key.find_first_of(std::string("=\n\r\0", 4)) == std::string::npos;
}

// Strict decimal, all of the text, within 32 bits.
bool parseInt32(const std::string& text, int& out) {
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

std::string lastError() { return std::strerror(errno); }

// Makes the rename itself durable; a failure here is not worth a warning.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileStore::FileStore(Recorder& recorder, std::string path)
    : recorder_(recorder), path_(std::move(path)) {
    load();
}

void FileStore::load() {
    if (path_.empty()) return;
    std::ifstream in(path_);
    if (!in) {
        if (errno != ENOENT) recorder_.log("store: cannot read " + path_ + ": " + lastError());
        return;  // no file yet: every key has its default
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto eq = line.find('=');
        int value = 0;
        if (eq == std::string::npos || !isSaneKey(line.substr(0, eq)) ||
            !parseInt32(line.substr(eq + 1), value)) {
            recorder_.log("store: skipping line " + std::to_string(number) + " of " + path_ +
                          ": \"" + line + "\" is not key=value with a 32-bit integer");
            continue;
        }
        values_[line.substr(0, eq)] = value;
    }
}

bool FileStore::save(std::string& error) const {
    namespace fs = std::filesystem;
    const fs::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path_ + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) {
        error = lastError();
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : values_) {
        ok = ok && std::fprintf(f, "%s=%d\n", key.c_str(), value) > 0;
    }
    ok = ok && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    if (!ok) error = lastError();
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = lastError();
    }
    if (ok && std::rename(temp.c_str(), path_.c_str()) != 0) {
        ok = false;
        error = lastError();
    }
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

int FileStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void FileStore::setInt(const std::string& key, int value) {
    if (!isSaneKey(key)) {
        recorder_.log("store: refusing key \"" + key +
                      "\": it must be non-empty, without '=' or line breaks");
        return;
    }
    values_[key] = value;
    recorder_.store(key, value);
    if (path_.empty()) return;
    std::string error;
    if (!save(error)) {
        recorder_.log("store: cannot write " + path_ + ": " + error +
                      " (the value is kept for this run)");
    }
}

}  // namespace engine
