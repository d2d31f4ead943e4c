#include "x_display.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

namespace e2e {

namespace {

// The server says which display it took once it accepts connections.
std::string readDisplayNumber(int fd, int timeoutMs) {
    std::string text;
    pollfd wait{fd, POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&wait, 1, timeoutMs) > 0) {
        char buffer[32];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    auto end = text.find('\n');
    return end == std::string::npos || end == 0 ? std::string() : text.substr(0, end);
}

}  // namespace

std::unique_ptr<XDisplay> XDisplay::open(const std::string& workDir, std::string& whyNot) {
    auto display = std::unique_ptr<XDisplay>(new XDisplay());
    if (onPath("Xvfb")) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            whyNot = "no pipe for Xvfb";
            return nullptr;
        }
        display->server_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp"},
            workDir, std::vector<std::string>{}, workDir + "/xvfb.out", workDir + "/xvfb.err",
            fds[1]);
        close(fds[1]);
        std::string number = readDisplayNumber(fds[0], 20000);
        close(fds[0]);
        if (number.empty()) {
            whyNot = "Xvfb did not start: " + readFile(workDir + "/xvfb.err");
            return nullptr;
        }
        display->name_ = ":" + number;
        return display;
    }
    const char* given = std::getenv("DISPLAY");
    if (given == nullptr || given[0] == '\0') {
        whyNot = "neither Xvfb (package xvfb) nor a DISPLAY to test the window on";
        return nullptr;
    }
    display->name_ = given;
    return display;
}

XDisplay::~XDisplay() = default;

// libX11 is loaded when needed rather than linked: it is there wherever SDL
// can open a window on X, and the rest of the tests have no use for it.
bool requestClose(const std::string& display, unsigned long window, std::string& error) {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        error = std::string("cannot load libX11: ") + dlerror();
        return false;
    }
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    auto internAtom =
        reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(lib, "XInternAtom"));
    auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
        dlsym(lib, "XSendEvent"));
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(lib, "XSync"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
    bool sent = false;
    if (openDisplay && internAtom && sendEvent && sync && closeDisplay) {
        if (Display* d = openDisplay(display.c_str())) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = internAtom(d, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(internAtom(d, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            sent = sendEvent(d, window, False, NoEventMask, &event) != 0;
            sync(d, False);
            closeDisplay(d);
        }
    }
    if (!sent) error = "could not send the close request to display " + display;
    dlclose(lib);
    return sent;
}

}  // namespace e2e
