#pragma once
// An X display for the tests of the real window, and the one request to it
// that xdotool cannot make: closing a window the way a window manager's
// close button does.

#include <memory>
#include <string>

#include "processes.h"

namespace e2e {

class XDisplay {
public:
    // A private virtual X server when Xvfb is installed, so the tests never
    // open windows on a desktop in use and always see the same empty screen
    // (no window manager moving or resizing the window); else the DISPLAY
    // the tests were given. Null, with the reason in `whyNot`, when neither.
    static std::unique_ptr<XDisplay> open(const std::string& workDir, std::string& whyNot);
    ~XDisplay();

    const std::string& name() const { return name_; }  // such as ":7"
    // Whether our server still runs, and what it logged: for a test's
    // message when the game could not open its window.
    std::string health();

private:
    XDisplay() = default;
    bool startServer(const std::string& workDir, std::string& whyNot);
    std::string serverLog() const;

    std::string name_;
    std::string logPath_;
    std::unique_ptr<Child> server_;
};

// Sends window `window` the WM_DELETE_WINDOW request of its window manager's
// close button. False, with the reason in `error`, when it cannot be sent.
bool requestClose(const std::string& display, unsigned long window, std::string& error);

}  // namespace e2e
