// The real program in a real window on an X display, driven with real mouse
// and key events (xdotool) at the pixels where the letter-boxed game is
// drawn, and checked through its trace, its store file and its stderr.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "full_disk.h"
#include "processes.h"
#include "run_program.h"
#include "x_display.h"

namespace e2e {
namespace {

struct Point {
    float x, y;
};

// Where a design point (640 x 1096, y up) is drawn in a window of that size:
// scaled uniformly to fit, centred, the rest black bars.
Point windowPixel(Point design, int width, int height) {
    const float scale = std::min(width / 640.0f, height / 1096.0f);
    const float left = (width - 640 * scale) / 2;
    const float top = (height - 1096 * scale) / 2;
    return {left + design.x * scale, top + (1096 - design.y) * scale};
}

constexpr Point kPlayButton{465, 248};
constexpr Point kCustomer2{450, 808};
// Long enough for any fade to end; a touch or key during a fade is dropped,
// so an action that left no trace is made again after this.
constexpr double kRetrySeconds = 1.5;
constexpr int kTries = 8;
// Guards against a hang, never measurements.
constexpr double kPatience = 30;

int lineWith(const std::vector<std::string>& lines, const std::string& fragment, int from = 0) {
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].find(fragment) != std::string::npos) return i;
    }
    return -1;
}

double timeOf(const std::string& record) {
    const std::string key = "{\"t\":";
    return record.rfind(key, 0) == 0 ? std::stod(record.substr(key.size())) : -1;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("xdotool")) GTEST_SKIP() << "xdotool (package xdotool) is not installed";
        std::string whyNot;
        display_ = XDisplay::open(work_.path(), whyNot);
        if (!display_) GTEST_SKIP() << whyNot;
    }

    // Starts the game in a window of `width` x `height` with a trace, a store
    // and a pictures folder of the test's own, silent, and finds its window.
    void launch(int width, int height, std::vector<std::string> extra = {}) {
        width_ = width;
        height_ = height;
        std::vector<std::string> args = {BARBERSHOP_EXE,
                                         "--trace",
                                         tracePath(),
                                         "--data",
                                         work_.file("data"),
                                         "--window",
                                         std::to_string(width) + "x" + std::to_string(height)};
        args.insert(args.end(), extra.begin(), extra.end());
        game_ = std::make_unique<Child>(
            args, work_.path(),
            std::vector<std::string>{"DISPLAY=" + display_->name(), "SDL_VIDEODRIVER=x11",
                                     "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy",
                                     "XDG_PICTURES_DIR=" + work_.file("pictures")},
            work_.file("game.out"), work_.file("game.err"));
        ASSERT_TRUE(game_->started());
        ASSERT_TRUE(waitUntil([&] { return findWindow() || !game_->running(); }, kPatience))
            << "no window appeared";
        ASSERT_FALSE(window_.empty()) << "the game ended without a window:\n"
                                      << stderrText() << display_->health();
        // SDL may make the window again when the renderer arrives: the one
        // found first can be gone by now, so the test waits for the one
        // that stays.
        const std::string size =
            "Geometry: " + std::to_string(width) + "x" + std::to_string(height);
        std::string geometry;
        const bool sized = waitUntil(
            [&] {
                geometry = findWindow() ? xdotool({"getwindowgeometry", window_}).out : "";
                return geometry.find(size) != std::string::npos;
            },
            kPatience);
        ASSERT_TRUE(sized) << "no window of " << size << ": " << geometry << stderrText();
    }

    bool findWindow() {
        RunResult found = xdotool(
            {"search", "--all", "--pid", std::to_string(game_->pid()), "--name", "^Barbershop$"});
        std::vector<std::string> ids = linesOf(found.out);
        if (ids.empty()) return false;
        window_ = ids.front();
        return true;
    }

    RunResult xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return runCommand(args, work_.path(), {"DISPLAY=" + display_->name()});
    }

    // A real button press and release (through the X server's test input,
    // not an event sent to the window) at the pixel under `design`.
    void click(Point design) {
        Point at = windowPixel(design, width_, height_);
        xdotool({"mousemove", "--window", window_, std::to_string(static_cast<int>(at.x)),
                 std::to_string(static_cast<int>(at.y))});
        xdotool({"click", "1"});
    }

    // Without a window manager nothing gives the window the keyboard, so
    // the test does, as a click on a desktop would.
    void key(const std::string& name) {
        xdotool({"windowfocus", window_});
        xdotool({"key", name});
    }

    // Does `act` until `done`, giving each try time to show in the trace.
    bool until(const std::function<void()>& act, const std::function<bool()>& done) {
        for (int i = 0; i < kTries; ++i) {
            act();
            if (waitUntil(done, kRetrySeconds)) return true;
        }
        return false;
    }

    bool traceShows(const std::string& fragment, int from = 0) {
        return lineWith(trace(), fragment, from) >= 0;
    }

    bool waitForTrace(const std::string& fragment, int from = 0) {
        return waitUntil([&] { return traceShows(fragment, from); }, kPatience);
    }

    std::vector<std::string> trace() const { return linesOf(readFile(tracePath())); }
    std::string tracePath() const { return work_.file("trace.jsonl"); }
    std::string stderrText() const { return readFile(work_.file("game.err")); }

    // The game has ended by itself: its exit status.
    int exitStatus() {
        auto status = game_->waitFor(kPatience);
        return status ? *status : game_->stop();
    }

    TempDir work_;
    std::unique_ptr<XDisplay> display_;
    std::unique_ptr<Child> game_;
    std::string window_;
    int width_ = 0;
    int height_ = 0;
};

// Home's play button, then customer 2's portrait, both clicked with the
// mouse in a window of a quarter of the design's pixels; his wash scene
// follows. Escape leaves it for home, and a second Escape ends the game.
TEST_F(RealWindow, MouseTakesCustomer2ToHisWashAndEscapeLeaves) {
    ASSERT_NO_FATAL_FAILURE(launch(320, 548));
    ASSERT_TRUE(waitForTrace("\"name\":\"Home\"")) << stderrText();
    ASSERT_TRUE(
        until([&] { click(kPlayButton); }, [&] { return traceShows("\"name\":\"Selection1\""); }));
    ASSERT_TRUE(until([&] { click(kCustomer2); }, [&] { return traceShows("m_select.mp3"); }));
    ASSERT_TRUE(waitForTrace("\"name\":\"Play5\""));
    const int wash = lineWith(trace(), "\"name\":\"Play5\"");
    ASSERT_TRUE(
        until([&] { key("Escape"); }, [&] { return traceShows("\"name\":\"Home\"", wash); }));
    ASSERT_TRUE(until([&] { key("Escape"); }, [&] { return !game_->running(); }));
    EXPECT_EQ(exitStatus(), 0);

    const std::vector<std::string> lines = trace();
    int at = 0;
    for (const char* step :
         {"\"name\":\"Home\"", "\"name\":\"Selection1\"", "\"file\":\"m_select.mp3\"",
          "\"type\":\"store\",\"key\":\"final\",\"value\":1}", "\"message\":\"showSlot2\"",
          "\"name\":\"Play5\"", "\"name\":\"Home\"", "\"type\":\"end\""}) {
        int found = lineWith(lines, step, at);
        EXPECT_GE(found, 0) << "no " << step << " after trace line " << at;
        at = found + 1;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"type\":\"end\""), std::string::npos) << lines.back();
    for (const char* never : {"\"name\":\"Play1\"", "\"name\":\"Play9\"", "\"name\":\"Play13\"",
                              "\"key\":\"final\",\"value\":0", "\"key\":\"final\",\"value\":2",
                              "\"key\":\"final\",\"value\":3"}) {
        EXPECT_LT(lineWith(lines, never), 0) << never;
    }
    EXPECT_NE(readFile(work_.file("data/store.txt")).find("final=1"), std::string::npos);
    EXPECT_NE(stderrText().find("barbershop [host] showSlot2\n"), std::string::npos);
}

// A window wider than the game: the picture sits between bars left and
// right. F12 saves the picture without the bars; hiding the window (what a
// minimise does) stops the game's clock, showing it again carries on with no
// jump; the close button ends the game.
TEST_F(RealWindow, LetterBoxedWindowPausesWhileHiddenAndCloses) {
    ASSERT_NO_FATAL_FAILURE(launch(800, 600, {"--scene", "Selection1"}));
    ASSERT_TRUE(waitForTrace("\"name\":\"Selection1\"")) << stderrText();

    key("F12");
    ASSERT_TRUE(waitForTrace("saved a screenshot: ")) << stderrText();
    const std::string record = trace()[lineWith(trace(), "saved a screenshot: ")];
    std::smatch m;
    ASSERT_TRUE(std::regex_search(record, m,
                                  std::regex("saved a screenshot: (.*/Barbershop/"
                                             "barbershop-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.png)\"")))
        << record;
    EXPECT_EQ(m[1].str().rfind(work_.file("pictures/Barbershop/"), 0), 0u) << m[1];
    EXPECT_EQ(pngSize(readFile(m[1].str())), (std::pair<int, int>{350, 600}));
    // The trace record is written before the line on stderr: give the line its moment.
    const std::string logged = "barbershop [log] saved a screenshot: " + m[1].str();
    EXPECT_TRUE(
        waitUntil([&] { return stderrText().find(logged) != std::string::npos; }, kPatience))
        << stderrText();

    ASSERT_TRUE(until([&] { click(kCustomer2); }, [&] { return traceShows("m_select.mp3"); }));
    xdotool({"windowunmap", window_});
    // The hand-over is due 2 s of game time after the touch.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_FALSE(traceShows("\"type\":\"store\"")) << "the game ran on while hidden";
    xdotool({"windowmap", window_});
    ASSERT_TRUE(waitForTrace("\"type\":\"store\",\"key\":\"final\",\"value\":1}"));
    std::vector<std::string> lines = trace();
    const double touched = timeOf(lines[lineWith(lines, "m_select.mp3")]);
    const double stored = timeOf(lines[lineWith(lines, "\"type\":\"store\"")]);
    EXPECT_GE(stored - touched, 2.0 - 1e-6);
    EXPECT_LT(stored - touched, 2.25) << "the hidden time counted";

    ASSERT_TRUE(waitForTrace("\"name\":\"Play5\""));
    std::string error;
    ASSERT_TRUE(requestClose(display_->name(), std::stoul(window_), error)) << error;
    EXPECT_EQ(exitStatus(), 0);
    lines = trace();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"type\":\"end\""), std::string::npos) << lines.back();
}

// A FIFO where the store should be used to block the window's game in its
// start for ever: now the window comes, the game says it cannot read the
// store, and plays with the choice kept in memory.
TEST_F(RealWindow, AFifoAsTheStoreNeitherBlocksNorIsReplaced) {
    std::filesystem::create_directories(work_.file("data"));
    ASSERT_EQ(mkfifo(work_.file("data/store.txt").c_str(), 0644), 0);
    ASSERT_NO_FATAL_FAILURE(launch(350, 600, {"--scene", "Selection1"}));
    const std::string said =
        "cannot read " + work_.file("data/store.txt") + ": it is not a regular";
    ASSERT_TRUE(waitUntil([&] { return stderrText().find(said) != std::string::npos; }, kPatience))
        << stderrText();
    ASSERT_TRUE(until([&] { click(kCustomer2); }, [&] { return traceShows("m_select.mp3"); }));
    ASSERT_TRUE(waitForTrace("\"type\":\"store\",\"key\":\"final\",\"value\":1}"));
    std::string error;
    ASSERT_TRUE(requestClose(display_->name(), std::stoul(window_), error)) << error;
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(work_.file("data/store.txt")));
}

// F12 onto a full disk: the cut-off picture is removed and the game says
// it could not save it, then plays on.
TEST_F(RealWindow, AScreenshotOntoAFullDiskIsRemovedAndSaid) {
    const NearlyFullDisk disk(work_.file("pictures"), 16 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.whyNot();
    ASSERT_NO_FATAL_FAILURE(launch(350, 600, {"--scene", "Selection1"}));
    ASSERT_TRUE(waitForTrace("\"name\":\"Selection1\"")) << stderrText();
    key("F12");
    ASSERT_TRUE(waitForTrace("could not save a screenshot in ")) << stderrText();
    EXPECT_TRUE(traceShows("No space left on device")) << stderrText();
    EXPECT_FALSE(traceShows("saved a screenshot: "));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(work_.file("pictures/Barbershop")))
        left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
    std::string error;
    ASSERT_TRUE(requestClose(display_->name(), std::stoul(window_), error)) << error;
    EXPECT_EQ(exitStatus(), 0);
}

// A window asked for far larger than the screen (1280 x 1024, less room for
// a title bar) is made to fit it, keeping its shape, and says so.
TEST_F(RealWindow, AWindowLargerThanTheDisplayIsFittedToIt) {
    ASSERT_NO_FATAL_FAILURE(launch(960, 960, {"--window", "16384x16384"}));
    ASSERT_TRUE(waitForTrace("does not fit the display")) << stderrText();
    EXPECT_NE(stderrText().find("the window 16384x16384 does not fit the display (1280x1024): it "
                                "is 960x960"),
              std::string::npos)
        << stderrText();
    std::string error;
    ASSERT_TRUE(requestClose(display_->name(), std::stoul(window_), error)) << error;
    EXPECT_EQ(exitStatus(), 0);
}

}  // namespace
}  // namespace e2e
