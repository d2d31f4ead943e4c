#include "x_display.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

namespace e2e {

namespace {

// libX11 is loaded when needed rather than linked: it is there wherever SDL
// can open a window on X, and the rest of the tests have no use for it.
class XLib {
public:
    XLib() : lib_(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
        if (lib_ == nullptr) return;
        openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib_, "XOpenDisplay"));
        internAtom =
            reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(lib_, "XInternAtom"));
        sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
            dlsym(lib_, "XSendEvent"));
        sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(lib_, "XSync"));
        closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(lib_, "XCloseDisplay"));
    }
    ~XLib() {
        if (lib_ != nullptr) dlclose(lib_);
    }
    XLib(const XLib&) = delete;
    XLib& operator=(const XLib&) = delete;

    bool usable() const { return openDisplay && internAtom && sendEvent && sync && closeDisplay; }
    std::string whyNot() const {
        const char* error = lib_ == nullptr ? dlerror() : nullptr;
        return std::string("cannot load libX11") +
               (error != nullptr ? ": " + std::string(error) : "");
    }

    Display* (*openDisplay)(const char*) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;

private:
    void* lib_;
};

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

// Whether a client can open `display` now.
bool acceptsClients(const std::string& display) {
    XLib x;
    if (!x.usable()) return false;
    Display* d = x.openDisplay(display.c_str());
    if (d == nullptr) return false;
    x.closeDisplay(d);
    return true;
}

constexpr int kServerTries = 3;
constexpr int kStartMs = 20000;
constexpr double kFirstClientSeconds = 10;

}  // namespace

// The server runs with -noreset: by default an X server starts over each time
// its last client leaves, and drops whoever connects meanwhile. Every xdotool
// call is such a client, and so is SDL's first look at the display, so the
// game was now and then refused its window. A server that said its number
// but takes no client is replaced, so the game is never the first to find out.
std::unique_ptr<XDisplay> XDisplay::open(const std::string& workDir, std::string& whyNot) {
    if (!onPath("Xvfb")) {
        const char* given = std::getenv("DISPLAY");
        if (given == nullptr || given[0] == '\0') {
            whyNot = "neither Xvfb (package xvfb) nor a DISPLAY to test the window on";
            return nullptr;
        }
        auto display = std::unique_ptr<XDisplay>(new XDisplay());
        display->name_ = given;
        return display;
    }
    for (int attempt = 0; attempt < kServerTries; ++attempt) {
        auto display = std::unique_ptr<XDisplay>(new XDisplay());
        display->logPath_ = workDir + "/xvfb.err";
        if (!display->startServer(workDir, whyNot)) continue;
        if (waitUntil([&] { return acceptsClients(display->name_); }, kFirstClientSeconds))
            return display;
        whyNot = "Xvfb on " + display->name_ + " took no client: " + display->serverLog();
    }
    return nullptr;
}

bool XDisplay::startServer(const std::string& workDir, std::string& whyNot) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        whyNot = "no pipe for Xvfb";
        return false;
    }
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        workDir, std::vector<std::string>{}, workDir + "/xvfb.out", logPath_, fds[1]);
    close(fds[1]);
    std::string number = readDisplayNumber(fds[0], kStartMs);
    close(fds[0]);
    if (number.empty()) {
        whyNot = "Xvfb did not start: " + serverLog();
        return false;
    }
    name_ = ":" + number;
    return true;
}

std::string XDisplay::health() {
    if (!server_) return "the display " + name_ + " was given to the tests";
    std::string state = server_->running() ? "still running" : "gone";
    return "Xvfb on " + name_ + " is " + state + "; its log:\n" + serverLog();
}

std::string XDisplay::serverLog() const { return logPath_.empty() ? "" : readFile(logPath_); }

XDisplay::~XDisplay() = default;

bool requestClose(const std::string& display, unsigned long window, std::string& error) {
    XLib x;
    if (!x.usable()) {
        error = x.whyNot();
        return false;
    }
    bool sent = false;
    if (Display* d = x.openDisplay(display.c_str())) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x.internAtom(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(x.internAtom(d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = x.sendEvent(d, window, False, NoEventMask, &event) != 0;
        x.sync(d, False);
        x.closeDisplay(d);
    }
    if (!sent) error = "could not send the close request to display " + display;
    return sent;
}

}  // namespace e2e
