#pragma once
// A small, nearly full filesystem of the test's own, for what the game does
// when a disk fills up in the middle of a write.

#include <cstddef>
#include <string>

namespace e2e {

// A tmpfs at `folder` (made if needed) with only `roomLeft` bytes free,
// mounted in a mount namespace of this test process's own: programs the
// test starts see it, nobody else does, and it goes with the process
// (unmounted earlier when the object goes). Mounting needs root; where it
// cannot be done, ok() is false and whyNot() says why.
class NearlyFullDisk {
public:
    NearlyFullDisk(const std::string& folder, std::size_t roomLeft);
    ~NearlyFullDisk();
    NearlyFullDisk(const NearlyFullDisk&) = delete;
    NearlyFullDisk& operator=(const NearlyFullDisk&) = delete;
    bool ok() const { return whyNot_.empty(); }
    const std::string& whyNot() const { return whyNot_; }

private:
    std::string folder_;
    std::string whyNot_;
    bool mounted_ = false;
};

}  // namespace e2e
