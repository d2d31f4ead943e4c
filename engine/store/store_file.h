#pragma once
// The store file on disk, shared by every game that runs with the same data
// folder: a lock beside it that each write holds while it reads the file
// again and replaces it, and replacement through a temporary file made fresh
// for each write.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::store_file {

// A real store is a few short lines; a file far larger is not one the game
// wrote, and reading or rewriting it whole at every write would stall play.
inline constexpr std::size_t kMaxBytes = 1u << 20;  // 1 MiB

enum class Read { Ok, Missing, Failed };

// The whole file into `text`; on Failed, why in `error`. Only a regular
// file of at most kMaxBytes is read (read no further than that): anything
// else (a FIFO, a device, a folder) is opened without blocking and Failed.
Read readWhole(const std::string& path, std::string& text, std::string& error);

// How long a write waits for another game to let go of the lock before it
// keeps its changes in memory for the next try: play must never freeze.
inline constexpr std::chrono::milliseconds kLockWait{100};

// Holds the advisory lock `path + ".lock"` for its lifetime, waiting for it
// at most `wait`. A lock file this user may not write is still locked
// through a read-only descriptor. Where the platform has no such locks (a
// browser's file system has one writer anyway) it holds nothing and is
// still ok().
class Lock {
public:
    explicit Lock(const std::string& storePath, std::chrono::milliseconds wait = kLockWait);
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
