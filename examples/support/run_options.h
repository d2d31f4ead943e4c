#pragma once
// Every example's command line:
//
//   example                       a window
//   example --headless FRAMES     FRAMES frames of 1/60 s, no window; the
//       [--shot FILE.png]         example's summary on stdout, and the last
//                                 frame as a picture when asked for
//
// The headless run is what the examples' smoke tests start.

#include <string>

namespace examples {

struct RunOptions {
    bool ok = true;
    int frames = 0;  // 0: a window
    std::string shot;
    bool headless() const { return frames > 0; }
};

RunOptions parseRunOptions(int argc, char** argv);

// Prints how the example is started; returns the exit status for a bad
// command line.
int usage(const char* program);

}  // namespace examples
