/*
 * Saves a surface as a PNG through an SDL_RWops whose callbacks work on a POSIX descriptor.
 * writePng opens the file and keeps a FileSink on its stack while SDL_image calls back; the sink
 * holds the first write error, so the message can give the system's reason.
 */
#include "engine/sdl_drawing/png_file.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::sdl {
namespace {

// What SDL_image's writes reach: the file, and the first error on the way.
struct FileSink {
    int fd = -1;
    int error = 0;
};

FileSink& sinkOf(SDL_RWops* rw) { return *static_cast<FileSink*>(rw->hidden.unknown.data1); }

// Loops because write() may take only part of the data, and retries when a signal interrupts it.
// After the first error nothing more is written and each non-empty call returns 0.
size_t writeToFile(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    FileSink& sink = sinkOf(rw);
    const char* bytes = static_cast<const char*>(data);
    size_t left = size * count;
    while (left > 0 && sink.error == 0) {
        const ssize_t n = ::write(sink.fd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            sink.error = n < 0 ? errno : ENOSPC;
            break;
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    return sink.error == 0 ? count : 0;
}

size_t readNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
Sint64 sizeUnknown(SDL_RWops*) { return -1; }
Sint64 seekInFile(SDL_RWops* rw, Sint64 offset, int whence) {
    const int how = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return ::lseek(sinkOf(rw).fd, static_cast<off_t>(offset), how);
}
// The descriptor stays open, because writePng still needs it for fstat and closes it itself.
int closeNothing(SDL_RWops*) { return 0; }

}  // namespace

// `error` must come in empty, since success is judged by its still being empty at the end.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    FileSink sink{fd, 0};
    SDL_RWops* rw = SDL_AllocRW();
    bool encoded = false;
    if (rw != nullptr) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &sink;
        rw->write = writeToFile;
        rw->read = readNothing;
        rw->size = sizeUnknown;
        rw->seek = seekInFile;
        rw->close = closeNothing;
        encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
        SDL_FreeRW(rw);
    }
    if (!encoded && sink.error == 0) error = rw ? IMG_GetError() : SDL_GetError();
    // The system's reason replaces the encoder's more general message.
    if (sink.error != 0) error = std::strerror(sink.error);
    struct stat info {};
    // Asked before close, while the descriptor is still valid.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (::close(fd) != 0 && encoded && sink.error == 0) error = std::strerror(errno);
    if (error.empty()) return true;
    // Half a picture is no picture; a device named as the file stays.
    if (regular) ::unlink(path.c_str());
    return false;
}

}  // namespace engine::sdl
