/*
 * Mounts a small tmpfs in a private mount namespace and fills it up to the room asked for; the
 * first failing step records its reason and stops.
 */
#include "full_disk.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace e2e {
namespace {

constexpr std::size_t kDiskBytes = 256 * 1024;

// Reads errno, so call it right after the failure.
std::string failed(const std::string& what) {
    return what + " (" + std::strerror(errno) + "); a full disk needs root to be made here";
}

}  // namespace

NearlyFullDisk::NearlyFullDisk(const std::string& folder, std::size_t roomLeft) : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A namespace of its own, whose mounts nobody outside sees.
    if (unshare(CLONE_NEWNS) != 0) {
        whyNot_ = failed("cannot have mounts of the test's own");
        return;
    }
    // The new namespace inherits shared propagation, which could carry the tmpfs back outside.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        whyNot_ = failed("cannot keep the test's mounts to itself");
        return;
    }
    const std::string size = "size=" + std::to_string(kDiskBytes);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
        whyNot_ = failed("cannot mount a small tmpfs at " + folder);
        return;
    }
    mounted_ = true;
    // roomLeft must not exceed kDiskBytes, the subtraction being unsigned; 16 KiB gives a 240 KiB
    // filler.
    const std::string filler(kDiskBytes - roomLeft, 'x');
    std::ofstream(folder + "/filler", std::ios::binary) << filler;
}

NearlyFullDisk::~NearlyFullDisk() {
    // A lazy unmount succeeds even while files there are open.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace e2e
