#pragma once
// The store file on disk, shared by every game that runs with the same data
// folder: a lock beside it that each write holds while it reads the file
// again and replaces it, and replacement through a temporary file made fresh
// for each write.

#include <string>
#include <string_view>

namespace engine::store_file {

enum class Read { Ok, Missing, Failed };

// The whole file into `text`; on Failed, why in `error`.
Read readWhole(const std::string& path, std::string& text, std::string& error);

// Holds the advisory lock `path + ".lock"` for its lifetime. Where the
// platform has no such locks (a browser's file system has one writer
// anyway) it holds nothing and is still ok().
class Lock {
public:
    explicit Lock(const std::string& storePath);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// Removes temporary files that a writer killed half-way left beside the
// store. Only to be called with the lock held.
void removeLeftovers(const std::string& storePath);

// Writes `text` to a temporary file that did not exist before (never through
// a link), flushes it to disk and renames it over `path`. False with the
// reason in `error` when any step fails; the old file is then untouched.
bool replace(const std::string& path, std::string_view text, std::string& error);

}  // namespace engine::store_file
