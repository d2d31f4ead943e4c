/*
 * Runs an example from its command line. runExample checks the arguments, makes a temporary
 * folder, lets the example draw its pictures there and hands over to runHeadless or runWindow,
 * chosen by whether a frame count was given. Both launch the same ExampleApplication, which starts
 * the example's first scene. Bad arguments end with exit code 2, and a headless shot that cannot
 * be saved with 1.
 */
#include "examples/support/example_main.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/engine.h"
#include "engine/sdl/sdl_engine.h"

namespace examples {

namespace {

namespace fs = std::filesystem;

class ExampleApplication final : public engine::Application {
public:
    explicit ExampleApplication(const Example& example) : example_(example) {}
    bool onLaunched() override {
        engine::Engine& eng = engine::get();
        eng.setFrameStatsVisible(false);
        eng.director().run(example_.firstScene());
        return true;
    }
    void onBackground() override { engine::get().stopLoop(); }
    void onForeground() override { engine::get().startLoop(); }

private:
    // A reference, so the Example must outlive the application; runExample's caller holds it for
    // the whole run.
    const Example& example_;
};

// A fresh folder for the pictures, removed when the example ends.
class PictureFolder {
public:
    explicit PictureFolder(const std::string& stem) {
        std::error_code ec;
        // The process id keeps two runs of the same example from sharing, and then deleting, one
        // folder.
        path_ = fs::temp_directory_path(ec) /
                (stem + "-" + std::to_string(static_cast<long>(getpid())));
        fs::create_directories(path_, ec);
    }
    ~PictureFolder() {
        // The error_code overload is used because an exception leaving a destructor would end the
        // program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

struct Arguments {
    bool ok = true;
    int frames = -1;  // -1: a window
    std::string shot;
};

Arguments parse(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc && a.ok; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless" && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            // "12x" leaves end on the x, and empty text gives 0, so both are refused. The upper
            // bound also catches overflow, where strtol returns LONG_MAX, and keeps the cast to
            // int exact.
            a.ok = end && *end == '\0' && n > 0 && n <= 1000000;
            a.frames = static_cast<int>(n);
        } else if (arg == "--shot" && hasValue) {
            a.shot = argv[++i];
        } else {
            a.ok = false;
        }
    }
    // Tested after the loop so that --shot and --headless may come in either order; without
    // --headless, frames is still -1 and a shot is refused.
    a.ok = a.ok && (a.shot.empty() || a.frames > 0);
    return a;
}

int runHeadless(const Example& example, const std::string& pictures, const Arguments& a) {
    engine::headless::Options options;
    options.app = example.app;
    options.assetsDir = pictures;
    auto eng = engine::headless::HeadlessEngine::create(options);
    // Installed before launch, because onLaunched reaches the engine through engine::get().
    engine::install(eng.get());
    eng->core().setLogSink(
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    ExampleApplication app(example);
    eng->launch(app);
    // The first frame runs before the gesture and counts towards the total, so --headless 60
    // leaves 59 for after it.
    eng->frame();
    if (example.gesture) example.gesture(*eng);
    eng->frames(a.frames - 1);
    bool ok = true;
    if (!a.shot.empty()) ok = eng->shot(a.shot);
    // The summary must be asked for before the engine is destroyed, since it may read live nodes,
    // as the bouncing sprite's does with ball->position().
    std::printf("%s: %d frames%s%s\n", example.app.name.c_str(), a.frames,
                example.summary ? ", " : "", example.summary ? example.summary().c_str() : "");
    eng.reset();
    engine::install(nullptr);
    return ok ? 0 : 1;
}

int runWindow(const Example& example, const std::string& pictures) {
    engine::sdl::WindowOptions options;
    options.app = example.app;
    options.assetsDir = pictures;
    options.dataDir = pictures;  // the examples keep nothing: no per-user folder
    options.onEvent = [](const engine::CoreEvent& e) {
        if (e.type == "log") std::fprintf(stderr, "%s\n", e.name.c_str());
    };
    ExampleApplication app(example);
    return engine::sdl::runWindowed(options, app, nullptr);
}

}  // namespace

bool writePicture(const std::string& path, int width, int height,
                  const std::function<uint32_t(int x, int y)>& colour) {
    // This format packs red into the top byte of each 32-bit value, just as rgba() does: rgba(70,
    // 150, 235) is 0x4696EBFF.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, in bytes, since SDL may pad a row beyond width * 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) row[x] = colour(x, y);
    }
    const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return saved;
}

int runExample(const Example& example, int argc, char** argv) {
    const Arguments a = parse(argc, argv);
    if (!a.ok) {
        std::fprintf(stderr, "usage: %s [--headless FRAMES [--shot FILE.png]]\n", argv[0]);
        return 2;
    }
    // Must stay a named local: its destructor removes the pictures, and that has to wait until the
    // run below has returned.
    const PictureFolder pictures(example.app.fileStem());
    example.makePictures(pictures.path());
    return a.frames > 0 ? runHeadless(example, pictures.path(), a)
                        : runWindow(example, pictures.path());
}

}  // namespace examples
