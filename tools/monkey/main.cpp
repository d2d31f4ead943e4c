// barbershop-monkey --seed N --events N [--scene NAME] [--assets DIR]
//                   [--replay FILE] [--fail-after N] [--fail-in SCENE]
//
// Plays the game with seeded random gestures and checks it after every
// step. Exit status: 0 when everything held, 1 on a failure (its replay
// script is written), 2 for a bad command line or a missing assets folder.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/kit/scene_map.h"
#include "game/road/road.h"
#include "host/desktop/paths.h"
#include "tools/monkey/monkey.h"

namespace {

// Printed to stdout when help is asked for and to stderr after a bad command line. It is plain
// text with no link to the parser, so an option added to parse has to be added here by hand.
constexpr const char* kUsage =
    "usage: barbershop-monkey --seed N --events N [--scene NAME] [--assets DIR]\n"
    "                         [--replay FILE] [--fail-after N] [--fail-in SCENE]\n"
    "  --seed N        the run's seed: the same seed plays the same run\n"
    "  --events N      how many gestures (taps, drags, strokes, keys, waits...)\n"
    "  --scene NAME    start every game in that scene instead of the splash\n"
    "  --assets DIR    the game's assets (default: beside the program)\n"
    "  --replay FILE   where a failing game's replay script goes\n"
    "                  (default: monkey-seed-N.script)\n"
    "  --fail-after N  stop as if a check failed after event N (to try a replay)\n"
    "  --fail-in SCENE fail once SCENE is running (to try the shrinking of a failure)\n";

struct Arguments {
    monkey::Options options;
    std::string replayPath;
};

// Succeeds only when the whole text is one number. For "12x" from_chars stops at the x, so end is
// not the end of the text and the result is false, although out already holds 12. Empty text, a
// leading space or plus sign, and a value too large for T fail as well.
template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "" when the arguments are good, or what is wrong.
std::string parse(const std::vector<std::string>& args, Arguments& a) {
    bool seedGiven = false, eventsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Options come strictly in name and value pairs, and the ++i below steps over the value. A
        // name in last place is therefore reported before it is even looked up.
        if (i + 1 >= args.size()) return name + " needs a value";
        const std::string& value = args[++i];
        if (name == "--seed") {
            if (!number(value, a.options.seed)) return "--seed needs a whole number, got " + value;
            seedGiven = true;
        } else if (name == "--events") {
            // Zero is accepted: the run then plays no event and ends as a success.
            if (!number(value, a.options.events) || a.options.events < 0)
                return "--events needs a whole number, got " + value;
            eventsGiven = true;
        } else if (name == "--fail-after") {
            // Zero is refused because events are numbered from 1, and a failAfter of 0 means that
            // no stop was asked for.
            if (!number(value, a.options.failAfter) || a.options.failAfter < 1)
                return "--fail-after needs a whole number from 1, got " + value;
        } else if (name == "--scene" || name == "--fail-in") {
            const auto names = game::sceneNames();
            if (std::find(names.begin(), names.end(), value) == names.end())
                return "no scene named " + value;
            (name == "--scene" ? a.options.scene : a.options.failIn) = value;
        } else if (name == "--assets") {
            a.options.assetsDir = value;
        } else if (name == "--replay") {
            a.replayPath = value;
        } else {
            return "unknown option " + name;
        }
    }
    // Flags record that the options were given, since 0 is a valid value for both and could not
    // mark a missing one.
    if (!seedGiven || !eventsGiven) return "--seed and --events are needed";
    return {};
}

// Returns an existing folder, or an empty string when there is none. A folder named by the user is
// never replaced by a default one, so a mistyped --assets ends the program instead of quietly
// playing with other assets.
std::string findAssets(const std::string& given) {
    namespace fs = std::filesystem;
    if (!given.empty()) return fs::is_directory(given) ? given : std::string();
    for (const std::string& dir : host::defaultAssetFolders(host::executableDir())) {
        if (fs::is_directory(dir)) return dir;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    game::useTheRoad();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; next to others it goes through parse like any
    // unknown name.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Arguments a;
    const std::string error = parse(args, a);
    if (!error.empty()) {
        std::fprintf(stderr, "barbershop-monkey: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    a.options.assetsDir = findAssets(a.options.assetsDir);
    if (a.options.assetsDir.empty()) {
        std::fprintf(stderr,
                     "barbershop-monkey: no assets folder (build 'assets' or give --assets)\n");
        return 2;
    }
    const monkey::Report report = monkey::run(a.options);
    std::fputs(monkey::describe(a.options, report).c_str(), stdout);
    if (!report.failure) return 0;
    // Seed 7 gives monkey-seed-7.script in the current folder; a later failure with the same seed
    // overwrites it.
    if (a.replayPath.empty())
        a.replayPath = "monkey-seed-" + std::to_string(a.options.seed) + ".script";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // its name is printed.
    std::ofstream(a.replayPath) << report.replayScript;
    std::printf("replay script: %s\n", a.replayPath.c_str());
    return 1;
}
