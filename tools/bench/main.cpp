// barbershop-bench: how fast the game draws and hands over on the SDL
// software renderer, and how fast it simulates without drawing.
//
//   barbershop-bench [--assets DIR] [--json FILE] [--quick] [--unpaced] [--slowest]
//                    [--only SCENE] [--runs N] [--game PROGRAM] [--no-window]
//   barbershop-bench --detail SCENE[@SECONDS]
//   barbershop-bench --check-scripts
//   barbershop-bench --micro [Google Benchmark options]

#include <SDL.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "game/road/road.h"
#include "measure.h"
#include "micro.h"

namespace {

// The cores this process may run on (taskset limits them), not the machine's.
unsigned availableCores() {
#ifdef __linux__
    // Process id 0 asks about the caller itself. If the call fails, the count falls through to the
    // machine-wide one below.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

// Printed to stdout when asked for with --help, and to stderr when parse rejects the arguments.
constexpr const char* kUsage =
    "usage: barbershop-bench [--assets DIR] [--json FILE] [--quick] [--unpaced] [--slowest]\n"
    "                        [--only SCENE] [--runs N] [--game PROGRAM] [--no-window]\n"
    "       barbershop-bench --detail SCENE[@SECONDS]  (every draw call of one frame)\n"
    "       barbershop-bench --check-scripts  (whether the scripts finish each task)\n"
    "       barbershop-bench --micro [Google Benchmark options]\n"
    "  --quick    a few frames per measurement (a check that it works, not figures)\n"
    "  --unpaced  the play-through draws frames back to back instead of at 60 Hz\n"
    "  --slowest  lists the play-through's slowest hundredth of frames\n"
    "  --only S   only scene S's row (or only the play-through: --only road, only the\n"
    "             real window: --only window)\n"
    "  --runs N   the play-through N times, each frame at its lowest (default 3, quick 2)\n"
    "  --game P   the program the window figures start (default: the one built beside)\n"
    "  --no-window  no window figures (they need Xvfb)\n"
    "  --window-figures LIST  only these of them: startup,rest,resident\n";

// The defaults describe a full paced run with all window figures. The asset directory and the game
// program default to paths set at build time.
struct Args {
    std::string assets = BARBERSHOP_BENCH_ASSETS;
    std::string json;
    bool quick = false;
    bool paced = true;
    std::string only;
    std::string detail;
    bool slowest = false;
    bool checkScripts = false;
    int runs = 0;  // 0: the default
    std::string game = BARBERSHOP_BENCH_GAME;
    bool window = true;
    std::string windowFigures = "startup,rest,resident";
};

// Returns false on an unknown option, a missing value or a run count outside 1 to 100. Args may
// then be half filled, so main prints the usage and stops without using it.
bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--quick") {
            a.quick = true;
        } else if (arg == "--unpaced") {
            a.paced = false;
        } else if (arg == "--check-scripts") {
            a.checkScripts = true;
        } else if (arg == "--slowest") {
            a.slowest = true;
        } else if (arg == "--no-window") {
            a.window = false;
        } else if (arg == "--runs") {
            std::string n;
            if (!value(n)) return false;
            // atoi gives 0 for text that doesn't start with a number, and the range check rejects
            // it. That also keeps 0 free to mean that no count was given.
            a.runs = std::atoi(n.c_str());
            if (a.runs < 1 || a.runs > 100) return false;
        } else if (arg == "--window-figures") {
            if (!value(a.windowFigures)) return false;
        } else if (arg == "--assets" || arg == "--json" || arg == "--only" || arg == "--detail" ||
                   arg == "--game") {
            // The options that take plain text share one branch; the last arm is --detail, the
            // only one left by then.
            std::string& target = arg == "--assets" ? a.assets
                                  : arg == "--json" ? a.json
                                  : arg == "--only" ? a.only
                                  : arg == "--game" ? a.game
                                                    : a.detail;
            if (!value(target)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bench::WindowOptions windowOptions(const Args& args) {
    bench::WindowOptions w{args.game, args.assets, args.quick, {}};
    auto asked = [&](const char* name) {
        // Commas around both the list and the name make this a whole-word match: "startup,rest"
        // becomes ",startup,rest,", which contains ",rest,". Spaces aren't stripped, so "startup,
        // rest" doesn't select rest, and unknown names are ignored.
        return ("," + args.windowFigures + ",").find(std::string(",") + name + ",") !=
               std::string::npos;
    };
    w.startup = asked("startup");
    w.rest = asked("rest");
    w.resident = asked("resident");
    return w;
}

// The table, the play-through and the headless speed; the figures printed
// and, when asked, written as JSON.
int runAll(const Args& args) {
    // Started before any measurement, so benchSeconds covers them all but not the printing.
    const double start = bench::now();
    bench::Figures f;
    f.cores = availableCores();
    f.machineCores = std::thread::hardware_concurrency();
    f.quick = args.quick;
    // A quick run is never paced, whatever --unpaced says, as sleeping out each refresh would only
    // lengthen it.
    f.paced = args.paced && !args.quick;
    f.listSlowest = args.slowest;
    bench::Options o;
    o.frames = args.quick ? 4 : 120;
    o.only = args.only;
    // Measured whatever --only says, and before the scenes, because each row's floorRatio is
    // divided by it.
    f.floorMs = bench::measureFloor(args.assets, args.quick ? 4 : 400);
    // "road" and "window" are accepted by --only but aren't scenes, so both skip the table.
    if (args.only != "road" && args.only != "window")
        f.rows = bench::measureScenes(args.assets, o, f.floorMs, f.activityScenes, f.wholeGame);
    if (args.only.empty() || args.only == "road") {
        f.play = bench::measurePlayThrough(args.assets, f.paced);
        // An explicit --runs wins over the quick default. The play-through just measured is handed
        // on as the first run, so 3 means two more walks.
        const int runs = args.runs > 0 ? args.runs : args.quick ? 2 : 3;
        f.lowest = bench::lowestOfRuns(args.assets, f.paced, runs, f.play);
        f.headlessSpeed =
            bench::measureHeadless(args.assets, args.quick ? 1 : 3, f.headlessSimulated);
    }
    // Set first so that a skipped window still explains itself: goalsOf then reports "not
    // measured: not asked for". A real measurement replaces the whole struct.
    f.window.whyNot = "not asked for";
    if (args.window && (args.only.empty() || args.only == "window"))
        f.window = bench::measureWindow(windowOptions(args));
    f.benchSeconds = bench::now() - start;
    bench::printTable(f);
    // The table is already printed by now, so a file that can't be written costs only the JSON and
    // gives exit status 1.
    if (!args.json.empty() && !bench::writeJson(f, args.json)) {
        std::fprintf(stderr, "barbershop-bench: cannot write %s\n", args.json.c_str());
        return 1;
    }
    return 0;
}

// One mode per invocation: --check-scripts wins over --detail, and either one replaces the full
// measurement.
int run(const Args& args) {
    if (args.checkScripts) {
        bench::checkScripts(args.assets);
        return 0;
    }
    if (!args.detail.empty()) {
        bench::printDrawCalls(args.assets, args.detail);
        return 0;
    }
    return runAll(args);
}

}  // namespace

int main(int argc, char** argv) {
    game::useTheRoad();
    // Recognised only as the first argument, since parse doesn't know it. It branches off before
    // the SDL set-up below because runMicro starts and quits SDL itself.
    if (argc > 1 && std::strcmp(argv[1], "--micro") == 0) return bench::runMicro(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Args args;
    if (!parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The hint has to be in place before SDL's video starts. The dummy driver opens no window, so
    // the drawing measurements need no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "barbershop-bench: %s\n", SDL_GetError());
        return 1;
    }
    // Stays 1 if run throws. The stack has unwound by the time the handler prints, so what run
    // held in locals is released before SDL_Quit on both paths.
    int status = 1;
    try {
        status = run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "barbershop-bench: %s\n", e.what());
    }
    SDL_Quit();
    return status;
}
