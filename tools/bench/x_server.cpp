/*
 * Starts a private X server and drives a pointer on it through the XTest extension. The server
 * picks its own display number and reports it through a pipe; that number becomes the display
 * name, which the pointer needs to connect. Both factories return null and put the reason in
 * `whyNot` on failure, so a pointer that was handed out has its function table and connection set.
 */
#include "x_server.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace bench {

std::unique_ptr<PrivateScreen> PrivateScreen::start(const std::string& workDir,
                                                    std::string& whyNot) {
    if (!onPath("Xvfb")) {
        whyNot = "no Xvfb (package xvfb) to open the window on";
        return nullptr;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        whyNot = "no pipe for Xvfb";
        return nullptr;
    }
    // Gives "1280x1200x24": width, height and colour depth.
    const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    // -noreset: the server would start over whenever its last client left.
    auto server = Program::start({"Xvfb", "-displayfd", std::to_string(kReportFd), "-screen", "0",
                                  screen, "-nolisten", "tcp", "-noreset"},
                                 {}, workDir + "/xvfb.log", fds[1]);
    // The parent's write end must go before the read: while it stayed open, the pipe could not
    // reach end of file if the server died.
    close(fds[1]);
    const std::string number = server ? readLine(fds[0], 20) : "";
    close(fds[0]);
    if (number.empty()) {
        whyNot = "Xvfb did not start (see " + workDir + "/xvfb.log)";
        return nullptr;
    }
    auto screenOut = std::unique_ptr<PrivateScreen>(new PrivateScreen());
    // A reported "7" becomes ":7".
    screenOut->name_ = ":" + number;
    screenOut->server_ = std::move(server);
    return screenOut;
}

// libX11 and libXtst are opened when needed: the benchmark runs without them.
struct FakePointer::Calls {
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*flush)(void*) = nullptr;
    int (*motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*button)(void*, unsigned, int, unsigned long) = nullptr;

    // Runs after the body of ~FakePointer, so the display is closed while libX11 is still loaded.
    ~Calls() {
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
};

namespace {
// A library that failed to open gives null here, so both dlopen results can go unchecked.
template <class Fn>
bool find(void* lib, const char* name, Fn& out) {
    out = lib ? reinterpret_cast<Fn>(dlsym(lib, name)) : nullptr;
    return out != nullptr;
}
}  // namespace

std::unique_ptr<FakePointer> FakePointer::open(const std::string& display, std::string& whyNot) {
    auto p = std::unique_ptr<FakePointer>(new FakePointer());
    p->x_ = std::make_unique<Calls>();
    Calls& x = *p->x_;
    x.x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    x.xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    const bool found = find(x.x11, "XOpenDisplay", x.openDisplay) &&
                       find(x.x11, "XCloseDisplay", x.closeDisplay) &&
                       find(x.x11, "XFlush", x.flush) &&
                       find(x.xtst, "XTestFakeMotionEvent", x.motion) &&
                       find(x.xtst, "XTestFakeButtonEvent", x.button);
    if (!found) {
        whyNot = "no libX11 and libXtst to move the pointer with";
        return nullptr;
    }
    p->display_ = x.openDisplay(display.c_str());
    if (!p->display_) {
        whyNot = "cannot open the display " + display;
        return nullptr;
    }
    return p;
}

// `display_` is null when open() gave up early, and closeDisplay may then be unset too.
FakePointer::~FakePointer() {
    if (display_) x_->closeDisplay(display_);
}

void FakePointer::moveTo(int screenX, int screenY) {
    // Screen -1 means the one the pointer is on, and the last 0 asks for no delay. Xlib buffers
    // requests, so without the flush the move could sit unsent.
    x_->motion(display_, -1, screenX, screenY, 0);
    x_->flush(display_);
}

void FakePointer::press(bool down) {
    x_->button(display_, 1, down ? 1 : 0, 0);
    x_->flush(display_);
}

}  // namespace bench
