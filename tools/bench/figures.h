#pragma once
// What the benchmark measures, and how it is shown: one table on the
// terminal, the same figures as JSON.

#include <string>
#include <vector>

#include "session.h"
#include "window.h"

namespace bench {

struct SceneRow {
    std::string name;
    bool missing = false;
    double overdraw = 0;    // pixels drawn per frame / screen pixels
    double drawCalls = 0;   // per frame
    double frameMs = 0;     // median render + present
    double floorRatio = 0;  // frameMs / the floor
    PictureBytes bytes;
    double buildColdMs = 0;  // first visit in the process
    double buildWarmMs = 0;  // a later visit
};

struct HandOverFrame {
    std::string to;
    double ms = 0;
    double ratio = 0;    // to the play-through's median frame
    std::string detail;  // where its time went
};

struct SlowFrame {
    std::size_t index = 0;
    double ms = 0;
    std::string shown;  // the scene on the screen
};

struct PlayThrough {
    std::string road;  // the scenes visited
    int frames = 0;
    double simulatedSeconds = 0;
    // Before the first frame, as the game does it: the splash's pictures
    // decoded and copied (the window's start-up figure holds this).
    double firstPicturesMs = 0;
    // Between frames, as the window does it once a frame is shown: the next
    // scene's renderer copies. The longest, and the frame it followed.
    double betweenMaxMs = 0;
    std::size_t betweenMaxAfter = 0;
    Spread frameMs;
    double p99Ratio = 0;  // 99th percentile / median
    double maxRatio = 0;
    std::vector<HandOverFrame> handOvers;
    std::vector<std::string> notes;  // where the scripts fell short
    std::vector<SlowFrame> slowest;
    // The renderer's copies of pictures over the whole road, by what they
    // were made for (a copy that lasts is made once).
    engine::sdl::CopyCounts copies;
    std::vector<double> frameTimesMs;  // every frame, in order (for the lowest of runs)
    std::vector<std::string> shownPerFrame;
};

// The play-through walked several times, each frame taken at its lowest
// over the runs: a real hitch is there every time, a neighbour's noise is
// not. The road is the same frames every run (the clock is fixed).
constexpr double kRefreshMs = 1000.0 / 60.0;

struct LowestOfRuns {
    int runs = 0;
    Spread frameMs;
    double p99Ratio = 0;
    double maxRatio = 0;
    int framesOver16ms = 0;  // over one 60 Hz refresh, 16.7 ms
    std::size_t slowestFrame = 0;
    std::string slowestShown;        // what that frame showed
    std::vector<SlowFrame> slowest;  // the slowest hundredth (with --slowest)
};

struct Figures {
    unsigned cores = 0;         // available to the process
    unsigned machineCores = 0;  // on the machine
    bool quick = false;
    bool paced = true;
    double floorMs = 0;
    std::vector<SceneRow> rows;
    PictureBytes activityScenes;  // the sixteen play scenes together
    PictureBytes wholeGame;       // every picture any row held
    PlayThrough play;
    LowestOfRuns lowest;
    WindowFigures window;
    double headlessSpeed = 0;  // simulated seconds per wall second, no drawing
    double headlessSimulated = 0;
    double benchSeconds = 0;
    bool listSlowest = false;
};

void printTable(const Figures& f);
bool writeJson(const Figures& f, const std::string& path);

}  // namespace bench
