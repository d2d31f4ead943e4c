#pragma once
// What every example shares: its pictures drawn at start-up into a folder of
// its own (so nothing binary is kept with the sources), a plain application
// object, and a command line that runs it in a window or headless:
//
//   example                       a window
//   example --headless FRAMES     FRAMES frames of 1/60 s, no window; the
//       [--shot FILE.png]         example's summary on stdout, and the last
//                                 frame as a picture when asked for

#include <functional>
#include <memory>
#include <string>

#include "engine/app_info.h"
#include "engine/geometry.h"
#include "engine/headless/headless_engine.h"
#include "engine/scene.h"

namespace examples {

struct Example {
    engine::AppInfo app;
    // Writes the pictures the scene loads into the folder given.
    std::function<void(const std::string& folder)> makePictures;
    std::function<std::unique_ptr<engine::Scene>()> firstScene;
    // Headless only: what a finger does, after the first frame (optional).
    std::function<void(engine::headless::HeadlessEngine&)> gesture;
    // Headless only: one line of what happened, printed at the end.
    std::function<std::string()> summary;
};

int runExample(const Example& example, int argc, char** argv);

// A picture of `width` x `height` pixels, `colour(x, y)` (RGBA, y from the
// top) for each pixel, saved as PNG; false when it cannot be written.
bool writePicture(const std::string& path, int width, int height,
                  const std::function<uint32_t(int x, int y)>& colour);

// Colours as RGBA for writePicture.
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
}

}  // namespace examples
