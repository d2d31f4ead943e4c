#include "host/desktop/program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/sdl/sdl_engine.h"
#include "game/kit/scene_map.h"
#include "game/road/road.h"
#include "game/shell/game_application.h"
#include "game/shell/required_assets.h"
#include "host/common/command_line.h"
#include "host/common/host_output.h"
#include "host/desktop/paths.h"
#include "host/desktop/replay.h"
#include "host/desktop/script.h"

#ifndef BARBERSHOP_VERSION
#error "BARBERSHOP_VERSION is set by the build"
#endif

namespace host {
namespace {

namespace fs = std::filesystem;

bool isFolder(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw; a path that is missing or cannot be read just counts as
    // no folder.
    return fs::is_directory(path, ec);
}

// The files of `folder` that every run needs and it lacks.
std::string missingAssets(const std::string& folder) {
    std::string missing;
    for (const std::string& file : game::assetsEveryRunNeeds()) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(folder) / file, ec)) continue;
        missing += (missing.empty() ? "" : ", ") + file;
    }
    return missing;
}

// The assets folder to use, or "" after saying where it looked.
std::string findAssets(const std::string& given) {
    // A folder given by the user is used or refused; the default places are not tried in its
    // stead.
    if (!given.empty()) {
        if (!isFolder(given)) {
            printError("no assets folder at " + given);
            return {};
        }
        const std::string missing = missingAssets(given);
        if (missing.empty()) return given;
        printError(given + " is not the game's assets folder: it has no " + missing);
        return {};
    }
    auto candidates = defaultAssetFolders(executableDir());
    for (const auto& folder : candidates) {
        // A default folder that exists but lacks needed files is passed over, so an incomplete one
        // beside the program does not hide a complete installed one.
        if (isFolder(folder) && missingAssets(folder).empty()) return folder;
    }
    std::string places;
    for (const auto& folder : candidates) places += "\n  " + folder;
    printError("no assets folder; looked in:" + places +
               "\nbuild the 'assets' target or give --assets DIR");
    return {};
}

// Makes the trace file now, so a typo in its folder stops the run before
// anything is played rather than losing the trace silently.
bool traceWritable(const std::string& path) {
    if (path.empty()) return true;
    // Opening with trunc also empties an existing trace, so tests that must spare the file have to
    // come before this call.
    std::ofstream probe(path, std::ios::trunc);
    if (probe) return true;
    printError("cannot write the trace " + path);
    return false;
}

bool dataFolderReady(const std::string& path) {
    if (path.empty()) return true;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder itself is tested, because create_directories also returns false when the folder
    // was already there.
    if (isFolder(path)) return true;
    printError("cannot make the data folder " + path + (ec ? ": " + ec.message() : ""));
    return false;
}

// A trace written over the store (or its lock) would wipe the numbers it
// holds, so it is refused as a trace over the script is. Asked once the data
// folder is there, so a link through it is seen for what it names.
bool traceSparesTheStore(const std::string& tracePath, const std::string& dataDir) {
    if (tracePath.empty() || dataDir.empty()) return true;
    const std::string store = engine::storeFileIn(dataDir);
    for (const std::string& file : {store, engine::storeLockOf(store)}) {
        if (!sameFile(tracePath, file)) continue;
        printError("--trace " + tracePath + " is the store's " +
                   (file == store ? "file " : "lock ") + file + "; it is not overwritten");
        return false;
    }
    return true;
}

// The store's folder in a window: --data's, else the per-user one, made now
// if it can be (where it cannot, the store says so at its first write).
std::string windowDataFolder(const CommandLine& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    const std::string folder = dataFolder(game::appInfo().fileStem());
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    return folder;
}

int headless(CommandLine options) {
    ScriptResult script = loadScript(options.scriptPath);
    if (!script.ok()) {
        for (const auto& line : errorLines(script, options.scriptPath)) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        return kExitUsage;
    }
    if (!options.tracePath.empty() && sameFile(options.tracePath, options.scriptPath)) {
        printError("--trace " + options.tracePath + " is the script itself; it is not overwritten");
        return kExitUsage;
    }
    if (!dataFolderReady(options.dataDir)) return kExitMissing;
    if (!traceSparesTheStore(options.tracePath, options.dataDir)) return kExitUsage;
    if (!traceWritable(options.tracePath)) return kExitMissing;
    return runReplay(options, script.commands);
}

// barbershop-bench times the start-up: given a pipe's descriptor number in
// BARBERSHOP_FIRST_FRAME_FD, the game writes its monotonic clock there once
// its first frame is on the screen. Anything but an open descriptor above
// the standard three is ignored.
std::function<void()> firstFrameReport() {
    const char* given = std::getenv("BARBERSHOP_FIRST_FRAME_FD");
    char* end = nullptr;
    const long fd = given ? std::strtol(given, &end, 10) : -1;
    // `end` is read only when the variable is set, as strtol has not filled it otherwise. An empty
    // value parses as 0 and falls to the test for the standard three; F_GETFD fails for a number
    // that is not an open descriptor.
    if (!given || *end != '\0' || fd <= 2 || fd > 1024 || fcntl(int(fd), F_GETFD) == -1) return {};
    return [fd] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[64];
        // The nanoseconds are padded to nine digits so that the text reads as a decimal: 12 s and
        // 5 ns give "12.000000005".
        const int n = std::snprintf(line, sizeof line, "%lld.%09ld\n",
                                    static_cast<long long>(now.tv_sec), now.tv_nsec);
        if (write(int(fd), line, static_cast<std::size_t>(n)) < 0) return;
        // Closing this end after the line lets a reader of the pipe see the end of the data once
        // no other copy is open.
        close(int(fd));
    };
}

int windowed(const CommandLine& options) {
    engine::sdl::WindowOptions window;
    window.app = game::appInfo();
    window.assetsDir = options.assetsDir;
    window.tracePath = options.tracePath;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.iconPath = (fs::path(options.assetsDir) / "icon_64.png").string();
    window.screenshotDir = screenshotFolder();
    window.onEvent = [](const engine::CoreEvent& event) { printEvent(event); };
    window.onError = [](const std::string& message) { printError(message); };
    window.onFirstFrame = firstFrameReport();
    if (!dataFolderReady(options.dataDir)) return kExitMissing;
    window.dataDir = windowDataFolder(options);
    if (!traceSparesTheStore(options.tracePath, window.dataDir)) return kExitUsage;
    if (!traceWritable(options.tracePath)) return kExitMissing;
    int status =
        engine::sdl::runWindowed(window, [&](engine::EngineCore& core) -> engine::Application& {
            for (const auto& setting : options.settings) {
                core.store().setInt(setting.key, setting.value);
            }
            game::GameApplication& app = game::nativeStart();
            if (!options.scene.empty()) app.setFirstScene(options.scene);
            return app;
        });
    return status == 0 ? kExitOk : kExitMissing;
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
    game::useTheRoad();
    CommandLineResult parsed = parseCommandLine(args, game::sceneNames());
    if (!parsed.ok()) {
        printError(parsed.error + "\n(barbershop --help lists the options)");
        return kExitUsage;
    }
    CommandLine options = parsed.options;
    // Answered before the assets are looked for, so help and version work without them.
    if (options.mode == Mode::Help) {
        std::fputs(usageText().c_str(), stdout);
        return kExitOk;
    }
    if (options.mode == Mode::Version) {
        std::printf("barbershop %s\n", BARBERSHOP_VERSION);
        return kExitOk;
    }
    presetCustomer(options, game::customerOfScene(options.scene));
    // From here on assetsDir holds a checked folder, which both kinds of run rely on. An empty
    // result has already been explained by findAssets.
    options.assetsDir = findAssets(options.assetsDir);
    if (options.assetsDir.empty()) return kExitMissing;
    return options.mode == Mode::Headless ? headless(options) : windowed(options);
}

}  // namespace host
