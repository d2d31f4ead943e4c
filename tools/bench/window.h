#pragma once
// The figures only the real program shows: it is started in a real window
// on a private virtual X screen (Xvfb), and its CPU time and resident size
// are read from /proc while it runs.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct WindowFigures {
    bool measured = false;
    std::string whyNot;  // when not measured
    std::string size;    // the window's size, "640x1096"
    // Scene -> the fraction of one core the whole process uses (every
    // thread) while the scene sits untouched.
    std::vector<std::pair<std::string, double>> restCpu;
    std::optional<double> startupMs;        // exec to the first frame presented
    std::optional<double> residentMb;       // after all four customers' roads
    std::optional<double> residentStartMb;  // on the first screen, just started
    std::string residentNote;               // why residentMb is missing, or what fell short
};

struct WindowOptions {
    std::string game;  // the barbershop program
    std::string assets;
    bool quick = false;               // short samples, no play-through
    std::vector<std::string> scenes;  // empty: Home, Selection1 and one of each family
    // Which of the figures to measure (the start-up always runs once: it
    // shows whether the window opens at all).
    bool startup = true, rest = true, resident = true;
};

WindowFigures measureWindow(const WindowOptions& options);

}  // namespace bench
