#pragma once
// The measurements: the floor, a row per scene, a drawn play-through and the
// headless speed. Each runs on an engine of its own, so a scene's first visit
// is a first visit.

#include <string>
#include <vector>

#include "figures.h"

namespace bench {

struct Options {
    int frames = 120;     // drawn frames per measurement
    bool paced = true;    // the play-through sleeps out each 1/60 s as the window does
    std::string only;     // one scene's row only (while working on it)
};

std::vector<std::string> tableScenes();
double measureFloor(const std::string& assetsDir, int frames);
std::vector<SceneRow> measureScenes(const std::string& assetsDir, const Options& options,
                                    double floorMs, PictureBytes& activity, PictureBytes& whole);
// Prints every draw call of one mid-task frame of `scene`: what it drew and
// how many pixels.
void printDrawCalls(const std::string& assetsDir, const std::string& scene);
// Whether each play scene's finishing script gets its task done.
void checkScripts(const std::string& assetsDir);
PlayThrough measurePlayThrough(const std::string& assetsDir, bool paced);
// Simulated seconds per wall second over `roads` play-throughs without drawing.
double measureHeadless(const std::string& assetsDir, int roads, double& simulated);

}  // namespace bench
