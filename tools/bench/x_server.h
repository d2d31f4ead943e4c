#pragma once
// A private virtual X screen for the window figures, and a pointer on it
// that presses and moves as a hand would (the X server's test input, so
// the game gets ordinary mouse events).

#include <memory>
#include <string>

#include "processes.h"

namespace bench {

class PrivateScreen {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1200;  // room for a 640 x 1096 window
    // Null, with the reason in `whyNot`, when Xvfb is missing or will not start.
    static std::unique_ptr<PrivateScreen> start(const std::string& workDir, std::string& whyNot);
    const std::string& name() const { return name_; }  // such as ":7"

private:
    PrivateScreen() = default;
    std::string name_;
    std::unique_ptr<Program> server_;
};

class FakePointer {
public:
    static std::unique_ptr<FakePointer> open(const std::string& display, std::string& whyNot);
    ~FakePointer();
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    void moveTo(int screenX, int screenY);
    void press(bool down);  // the left button

    struct Calls;

private:
    FakePointer() = default;
    std::unique_ptr<Calls> x_;
    void* display_ = nullptr;
};

}  // namespace bench
