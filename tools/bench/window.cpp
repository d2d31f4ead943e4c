// The window figures: start-up, CPU at rest and resident size of the real
// program in a real window on a private X screen.

#include "window.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "session.h"
#include "tools/playing/touch_points.h"
#include "x_server.h"

namespace bench {

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 1096;
// A window with no window manager sits where SDL centres it.
constexpr int kWindowLeft = (PrivateScreen::kWidth - kWindowWidth) / 2;
constexpr int kWindowTop = (PrivateScreen::kHeight - kWindowHeight) / 2;
constexpr double kFirstFramePatience = 20;

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The game started in its window; when it has shown its first frame.
struct Running {
    std::unique_ptr<Program> program;
    double startupSeconds = -1;  // exec to the first frame; negative when none came
};

class Launcher {
public:
    Launcher(const WindowOptions& o, std::string display, std::string work)
        : o_(o), display_(std::move(display)), work_(std::move(work)) {}

    Running launch(const std::vector<std::string>& extra, const std::string& name) {
        Running r;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return r;
        const std::string data = work_ + "/" + name;
        std::filesystem::create_directories(data);
        std::vector<std::string> argv{
            o_.game,
            "--assets",
            o_.assets,
            "--data",
            data,
            "--window",
            std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const double start = now();
        r.program = Program::start(argv,
                                   {"DISPLAY=" + display_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                                    "BARBERSHOP_FIRST_FRAME_FD=" + std::to_string(kReportFd)},
                                   data + "/game.log", fds[1]);
        close(fds[1]);
        // The game writes its monotonic clock (the one now() reads) once
        // the first frame is presented.
        const std::string shown = r.program ? readLine(fds[0], kFirstFramePatience) : "";
        close(fds[0]);
        if (!shown.empty()) r.startupSeconds = std::atof(shown.c_str()) - start;
        return r;
    }

    const std::string& work() const { return work_; }

private:
    const WindowOptions& o_;
    std::string display_;
    std::string work_;
};

std::vector<std::string> restScenes(const WindowOptions& o) {
    if (!o.scenes.empty()) return o.scenes;
    // The first screen, (the selection) and one scene of each family.
    std::vector<std::string> scenes{"Home"};
    if (!o.quick) scenes.push_back("Selection1");
    for (const char* scene : benchCustomer().scenes) scenes.push_back(scene);
    return scenes;
}

// The fraction of one core the program uses over `seconds`.
std::optional<double> cpuOver(Program& p, double seconds) {
    const auto before = p.cpuSeconds();
    const double start = now();
    sleepFor(seconds);
    const auto after = p.cpuSeconds();
    if (!before || !after || !p.running()) return std::nullopt;
    return (*after - *before) / (now() - start);
}

// Plays scripts at the window's own pace with the fake pointer; a stage is
// seen done in the trace the game writes as it goes.
class WindowRoad {
public:
    WindowRoad(FakePointer& pointer, std::string tracePath)
        : pointer_(pointer), tracePath_(std::move(tracePath)) {}

    void walkAllCustomers() {
        play({waitFor(2.5), tapAt(playing::kPlayButton), waitFor(1.5)});  // the splash, then play
        for (const game::Customer* who : game::customers()) {
            play({tapAt(who->selection.position), waitFor(4.2)});
            for (const char* scene : who->scenes) {
                play(finishingScript(activityOf(scene)));
                play({tapAt(playing::kNextButton), waitFor(2.2)});
            }
            // The final picture's next.
            play({waitFor(3.0), tapAt(playing::kFinalNextButton), waitFor(1.5)});
        }
        play({waitFor(1.0)});
    }

    // How many times the final picture was reached.
    int finals() {
        readTrace();
        return finals_;
    }

private:
    void play(const Script& script) {
        bench::play(script, Player{[this] { frame(); }, [this](engine::Vec2 p) { touch(p, 1); },
                                   [this](engine::Vec2 p) { touch(p, 0); },
                                   [this](engine::Vec2 p) { touch(p, -1); },
                                   [this] {
                                       readTrace();
                                       return celebrations_;
                                   }});
    }

    static void frame() { sleepFor(1.0 / 60.0); }

    // `press`: 1 down, 0 a move, -1 up; the point is a design point.
    void touch(engine::Vec2 design, int press) {
        const float scale = std::min(kWindowWidth / 640.0f, kWindowHeight / 1096.0f);
        pointer_.moveTo(kWindowLeft + static_cast<int>(design.x * scale),
                        kWindowTop + static_cast<int>((1096 - design.y) * scale));
        if (press != 0) pointer_.press(press > 0);
    }

    void readTrace() {
        std::ifstream file(tracePath_);
        file.seekg(static_cast<std::streamoff>(read_));
        std::string line;
        while (std::getline(file, line)) {
            if (file.eof()) break;  // a line still being written
            read_ += line.size() + 1;
            const bool effect = line.find("\"type\":\"effect\"") != std::string::npos;
            if (effect && line.find("adjust") != std::string::npos) ++celebrations_;
            if (line.find("\"name\":\"Play17\"") != std::string::npos) ++finals_;
        }
    }

    FakePointer& pointer_;
    std::string tracePath_;
    std::size_t read_ = 0;
    std::size_t celebrations_ = 0;
    int finals_ = 0;
};

void measureRest(Launcher& launch, const WindowOptions& o, WindowFigures& f) {
    const double settle = o.quick ? 2.2 : 3.5;  // tools slide in, fades end
    const double sample = o.quick ? 0.6 : 4.0;
    for (const std::string& scene : restScenes(o)) {
        Running r = launch.launch({"--scene", scene}, "rest-" + scene);
        if (r.startupSeconds < 0) continue;
        sleepFor(settle);
        if (auto cpu = cpuOver(*r.program, sample)) f.restCpu.emplace_back(scene, *cpu);
    }
}

void measureStartup(Launcher& launch, const WindowOptions& o, WindowFigures& f) {
    const int runs = o.quick || !o.startup ? 1 : 5;
    for (int i = 0; i < runs; ++i) {
        Running r = launch.launch({}, "start-" + std::to_string(i));
        if (r.startupSeconds < 0) continue;
        const double startMs = ms(r.startupSeconds);
        if (!f.startupMs || startMs < *f.startupMs) f.startupMs = startMs;
        if (i == 0) {
            sleepFor(2.5);  // the splash has handed over to the first screen
            f.residentStartMb = r.program->residentMb();
        }
    }
}

void measurePlayThrough(Launcher& launch, const std::string& display, WindowFigures& f) {
    std::string whyNot;
    auto pointer = FakePointer::open(display, whyNot);
    if (!pointer) {
        f.residentNote = whyNot;
        return;
    }
    const std::string trace = launch.work() + "/road.jsonl";
    Running r = launch.launch({"--trace", trace}, "road");
    if (r.startupSeconds < 0) {
        f.residentNote = "the game showed no window for the play-through";
        return;
    }
    WindowRoad road(*pointer, trace);
    road.walkAllCustomers();
    const int finals = road.finals();
    if (finals < 4) {
        f.residentNote = "the play-through reached the final picture " + std::to_string(finals) +
                         " of 4 times (see " + trace + ")";
        return;
    }
    f.residentMb = r.program->residentMb();
}

}  // namespace

WindowFigures measureWindow(const WindowOptions& o) {
    WindowFigures f;
    f.size = std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight);
    if (o.game.empty() || access(o.game.c_str(), X_OK) != 0) {
        f.whyNot = "no game program at " + o.game;
        return f;
    }
    char pattern[] = "/tmp/barbershop-bench-XXXXXX";
    const char* work = mkdtemp(pattern);
    if (!work) {
        f.whyNot = "no folder to work in";
        return f;
    }
    {
        auto screen = PrivateScreen::start(work, f.whyNot);
        if (!screen) return f;
        Launcher launch(o, screen->name(), work);
        measureStartup(launch, o, f);
        if (!f.startupMs) {
            f.whyNot = "the game showed no window (see " + std::string(work) + ")";
            return f;
        }
        f.measured = true;
        if (!o.startup) f.startupMs.reset();
        if (o.rest) measureRest(launch, o, f);
        if (o.quick)
            f.residentNote = "a quick run plays no customer";
        else if (!o.resident)
            f.residentNote = "not asked for";
        else
            measurePlayThrough(launch, screen->name(), f);
    }
    // The game's logs and the play-through's trace stay when it fell short.
    if (!f.residentMb && o.resident && !o.quick) return f;
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return f;
}

}  // namespace bench
