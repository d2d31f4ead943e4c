#include "engine/store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/backend/core.h"

namespace engine::store_file {
namespace {

namespace fs = std::filesystem;

constexpr int kTempNameTries = 100;

std::string lastError() { return std::strerror(errno); }

// Makes the rename itself durable; a failure here is not worth a warning.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string tempPrefix(const std::string& path) {
    return fs::path(path).filename().string() + ".tmp";
}

// A new file of its own: O_EXCL refuses any name that exists (a planted link
// included), O_NOFOLLOW any link.
int createTemp(const std::string& path, std::string& tempPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        tempPath = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd =
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Up to `limit` bytes of `fd` into `text`.
bool readAtMost(int fd, std::size_t limit, std::string& text, std::string& error) {
    char buffer[65536];
    while (text.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - text.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = lastError();
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

#if !defined(__EMSCRIPTEN__)
// Tries the lock until `wait` has passed; false with errno EWOULDBLOCK when
// another holds it all that time.
bool lockWithin(int fd, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || Clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
#endif

}  // namespace

Read readWhole(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    // Without blocking: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;  // no file, or no folder
        error = lastError();
        return Read::Failed;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        error = known ? "it is not a regular file" : lastError();
        ::close(fd);
        return Read::Failed;
    }
    const bool ok = readAtMost(fd, kMaxBytes + 1, text, error);
    ::close(fd);
    if (!ok) return Read::Failed;
    if (text.size() > kMaxBytes) {
        text.clear();
        error = "it is larger than 1 MiB, which no store of the game ever is";
        return Read::Failed;
    }
    return Read::Ok;
}

Lock::Lock(const std::string& storePath, std::chrono::milliseconds wait) {
    const std::string lockPath = storeLockOf(storePath);
    // A lock works on a read-only descriptor too: a lock file this user may
    // not write must not stop the saving. Never blocking: it may be a FIFO.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd_ < 0) {
        const std::string why = lastError();
        fd_ = ::open(lockPath.c_str(), O_RDONLY | kFlags);
        if (fd_ < 0) {
            error_ = "cannot open the lock " + lockPath + ": " + why;
            return;
        }
    }
#if !defined(__EMSCRIPTEN__)
    if (!lockWithin(fd_, wait)) {
        error_ = errno == EWOULDBLOCK ? "another program holds the lock " + lockPath
                                      : "cannot lock " + lockPath + ": " + lastError();
    }
#else
    (void)wait;
#endif
}

Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void removeLeftovers(const std::string& storePath) {
    const fs::path folder = fs::path(storePath).parent_path();
    const std::string prefix = tempPrefix(storePath);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The old fixed name, or ours with a process and a counter after it.
        if (name != prefix && name.rfind(prefix + ".", 0) != 0) continue;
        std::error_code ignored;
        fs::remove(entry.path(), ignored);  // a link goes, never what it points to
    }
}

bool replace(const std::string& path, std::string_view text, std::string& error) {
    std::string temp;
    const int fd = createTemp(path, temp);
    if (fd < 0) {
        error = "cannot make a temporary file beside it: " + lastError();
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = lastError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = lastError();
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = lastError();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(fs::path(path).parent_path());
    return true;
}

}  // namespace engine::store_file
