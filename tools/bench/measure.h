#pragma once
// The measurements: the floor, a row per scene, a drawn play-through and the
// headless speed. Each runs on an engine of its own, so a scene's first visit
// is a first visit.

#include <string>
#include <vector>

#include "figures.h"

namespace bench {

struct Options {
    int frames = 120;  // drawn frames per measurement
    std::string only;  // one scene's row only (while working on it)
};

std::vector<std::string> tableScenes();
double measureFloor(const std::string& assetsDir, int frames);
std::vector<SceneRow> measureScenes(const std::string& assetsDir, const Options& options,
                                    double floorMs, PictureBytes& activity, PictureBytes& whole);
// Prints every draw call of one frame: "Play6" in the middle of its task,
// "Play6@0.7" 0.7 s into the fade to it; what each drew, its pixels and its
// time, then the pictures the scene holds.
void printDrawCalls(const std::string& assetsDir, const std::string& what);
// Whether each play scene's finishing script gets its task done.
void checkScripts(const std::string& assetsDir);
// Home to the final scene with the second customer, every frame drawn;
// `paced` sleeps out each 1/60 s as the window does.
PlayThrough measurePlayThrough(const std::string& assetsDir, bool paced);
// The play-through `runs` times in all (`first` is the first run), each
// frame at its lowest.
LowestOfRuns lowestOfRuns(const std::string& assetsDir, bool paced, int runs,
                          const PlayThrough& first);
// Simulated seconds per wall second over `roads` play-throughs without drawing.
double measureHeadless(const std::string& assetsDir, int roads, double& simulated);

}  // namespace bench
