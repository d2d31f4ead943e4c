// The real program's answers to its command line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "full_disk.h"
#include "processes.h"
#include "run_program.h"

namespace e2e {
namespace {

// Runs the real program as a child process with chosen arguments and judges it from outside: by
// its exit status, its two output streams and the files it leaves behind. Answers that need one
// run and a fragment of text are rows of a table, which a single parameterized body works through.
// Runs that need a changed environment, a prepared file or a look into the store or trace have
// tests of their own. Each run gets a temporary folder, so runs share only the read-only paths to
// the assets and the fixtures.
struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* out;  // a fragment of stdout, or ""
    std::string err;  // a fragment of stderr, or ""
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }
};

class CommandLine : public ::testing::TestWithParam<Case> {};

// Initialisation within one source file follows the order of definition, so kFixtures must stay
// above kScript, which is built from it.
const std::string kAssets = BARBERSHOP_TEST_ASSETS;
const std::string kFixtures = std::string(BARBERSHOP_E2E_DIR) + "/fixtures";
const std::string kScript = kFixtures + "/empty.script";

TEST_P(CommandLine, AnswersWithStatusAndMessage) {
    TempDir work;
    const Case& c = GetParam();
    // The folder made for this row is handed over with the arguments, and the table names its own
    // files by full path, so no row depends on where the tests were started.
    RunResult run = runBarbershop(c.args, work.path());
    // These are EXPECT checks, so a wrong status still lets both streams be compared and shown. An
    // empty fragment is found at position 0 of whatever was printed, so a row that gives none
    // leaves that stream unchecked.
    EXPECT_EQ(run.status, c.status) << c.what << "\nstderr:\n" << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << c.what << "\nstdout:\n" << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << "\nstderr:\n" << run.err;
}

// The rows keep one rule for the status: 2 for a command line or script that cannot be used, 1
// when the assets or the trace file fail, 0 for success. Some values sit on an edge: 2147483648 is
// one more than a signed 32-bit integer holds, /dev/zero never reaches an end, so reading must
// stop at the limit, and /dev/full can be opened but refuses what is written to it.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        Case{"version", {"--version"}, 0, "barbershop " BARBERSHOP_VERSION "\n", ""},
        Case{"help", {"--help"}, 0, "--set KEY=VALUE", ""},
        Case{"unknown option", {"--fast"}, 2, "", "barbershop: unknown option '--fast'"},
        Case{"missing value", {"--trace"}, 2, "", "--trace needs a file"},
        Case{"headless without script", {"--headless"}, 2, "", "--headless needs --script"},
        Case{"unknown scene",
             {"--headless", "--script", kScript, "--scene", "Nowhere"},
             2,
             "",
             "there is no scene 'Nowhere'; the scenes are: "},
        Case{"set out of range", {"--set", "final=2147483648"}, 2, "", "from -2147483648 to"},
        Case{"missing assets, windowed",
             {"--assets", "/nonexistent/assets"},
             1,
             "",
             "no assets folder at /nonexistent/assets"},
        Case{"missing assets, headless",
             {"--headless", "--script", kScript, "--assets", "/nonexistent/assets"},
             1,
             "",
             "no assets folder at /nonexistent/assets"},
        Case{"missing script",
             {"--headless", "--script", "/nonexistent/x.script", "--assets", kAssets},
             2,
             "",
             "cannot read the script /nonexistent/x.script"},
        Case{"trace cannot be written",
             {"--headless", "--script", kScript, "--assets", kAssets, "--trace",
              "/nonexistent/folder/trace.jsonl"},
             1,
             "",
             "cannot write the trace /nonexistent/folder/trace.jsonl"},
        Case{"set with two signs", {"--set", "a=+-5"}, 2, "", "--set a=+-5: the value must be"},
        Case{"assets folder that is not the game's",
             {"--headless", "--script", kScript, "--assets", kFixtures},
             1,
             "",
             "is not the game's assets folder: it has no Splash.jpg"},
        Case{"assets given as a file",
             {"--headless", "--script", kScript, "--assets", kScript},
             1,
             "",
             "no assets folder at " + kScript},
        Case{"script without end",
             {"--headless", "--script", "/dev/zero", "--assets", kAssets},
             2,
             "",
             "/dev/zero: a script is at most 4 MiB; this file is larger"},
        Case{"script that is a folder",
             {"--headless", "--script", kFixtures, "--assets", kAssets},
             2,
             "",
             "the script " + kFixtures + " is a folder, not a file"},
        Case{"trace onto a full disk",
             {"--headless", "--script", kScript, "--assets", kAssets, "--trace", "/dev/full"},
             1,
             "",
             "barbershop: cannot write the trace /dev/full: No space left on device"},
        Case{"empty script plays the start",
             {"--headless", "--script", kScript, "--assets", kAssets},
             0,
             "",
             ""}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs each to
        // be unique. "missing assets, windowed" becomes "missing_assets__windowed", with one
        // underscore for the comma and one for the space, so two rows must differ in more than
        // punctuation.
        std::string name = info.param.what;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Without a display there is no window to play in: the program says so
// instead of running unseen.
TEST(CommandLineWindow, NoDisplayIsReported) {
    TempDir work;
    // SDL tries the listed drivers in turn: x11 fails without a display, and offscreen would then
    // start with nothing to see. The run must end with the message even though that second driver
    // is on offer.
    RunResult run = runBarbershop({"--assets", kAssets, "--data", work.file("data")}, work.path(),
                                  // SDL would fall back to drawing nowhere.
                                  {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11,offscreen"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("barbershop: cannot open a window: no display found"), std::string::npos)
        << run.err;
}

// --set writes the store before the game starts, and --data keeps it in a
// file that the next run reads.
TEST(CommandLineStore, SetValuesReachTheStoreFile) {
    TempDir work;
    // "final" is given twice, 3 and then 2, to show that the later value wins; "id" shows that a
    // negative number survives the trip to the file.
    RunResult run = runBarbershop({"--headless", "--script", kScript, "--assets", kAssets, "--data",
                                   work.file("data"), "--set", "final=3", "--set", "id=-7", "--set",
                                   "final=2", "--trace", work.file("trace.jsonl")},
                                  work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::string store = readFile(work.file("data/store.txt"));
    EXPECT_NE(store.find("final=2"), std::string::npos) << store;
    EXPECT_NE(store.find("id=-7"), std::string::npos) << store;
    // The value that lost must be gone from the file, not merely followed by the newer one.
    EXPECT_EQ(store.find("final=3"), std::string::npos) << store;
    std::string trace = readFile(work.file("trace.jsonl"));
    EXPECT_NE(trace.find("{\"t\":0.000,\"type\":\"store\",\"key\":\"final\",\"value\":2}"),
              std::string::npos)
        << trace;
}

// A trace named like the script would overwrite it: refused, the script
// left as it was.
TEST(CommandLineTrace, TraceOverTheScriptIsRefused) {
    TempDir work;
    const std::string script = work.file("run.script");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(script) << "wait 1\n";
    RunResult run = runBarbershop(
        {"--headless", "--script", script, "--assets", kAssets, "--trace", script}, work.path());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("is the script itself"), std::string::npos) << run.err;
    // Comparing the whole content shows that the refusal came before the trace was opened for
    // writing, which would have emptied the script.
    EXPECT_EQ(readFile(script), "wait 1\n");
}

// Nor may a trace overwrite the store or its lock, however the path is
// spelled: that would wipe the numbers and leave trace lines in their
// place. In a window the per-user folder counts (checked before any window
// opens, so no display is needed), and a relative XDG_DATA_HOME is ignored,
// as the XDG rules say.
TEST(CommandLineTrace, TraceOverTheStoreIsRefusedAndTheStoreKept) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* store;  // relative to the work folder
    } cases[] = {
        {"the store", {"--data", "d", "--trace", "d/store.txt"}, "d/store.txt"},
        {"a doubled slash", {"--data", "d", "--trace", "d//store.txt"}, "d/store.txt"},
        {"a way round", {"--data", "d", "--trace", "./d/../d/store.txt"}, "d/store.txt"},
        {"a linked folder", {"--data", "d", "--trace", "link/store.txt"}, "d/store.txt"},
        {"a link to it", {"--data", "d", "--trace", "to-store"}, "d/store.txt"},
        {"its lock", {"--data", "d", "--trace", "d/store.txt.lock"}, "d/store.txt"},
        {"the per-user store, in a window",
         {"--trace", "xdg/barbershop/store.txt"},
         "xdg/barbershop/store.txt"},
        {"the home's store, XDG_DATA_HOME being relative",
         {"--trace", "home/.local/share/barbershop/store.txt"},
         "home/.local/share/barbershop/store.txt"},
    };
    const std::string kept = "final=2\nid=7\n";
    for (const auto& c : cases) {
        TempDir work;
        const bool window = c.args.front() == "--trace";
        const std::string xdg =
            std::string(c.what).find("relative") == std::string::npos ? work.file("xdg") : "xdg";
        for (const char* folder : {"d", "xdg/barbershop", "home/.local/share/barbershop"})
            std::filesystem::create_directories(work.file(folder));
        std::filesystem::create_directory_symlink("d", work.file("link"));
        std::filesystem::create_symlink("d/store.txt", work.file("to-store"));
        std::ofstream(work.file(c.store)) << kept;
        std::ofstream(work.file(c.store) + ".lock");
        std::vector<std::string> args = {"--assets", kAssets};
        if (!window) args.insert(args.end(), {"--headless", "--script", kScript});
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = runBarbershop(
            args, work.path(),
            {"XDG_DATA_HOME=" + xdg, "HOME=" + work.file("home"), "DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find("it is not overwritten"), std::string::npos) << c.what << run.err;
        EXPECT_EQ(readFile(work.file(c.store)), kept) << c.what;
    }
}

// Whatever sits where the store should be, and whoever holds its lock, the
// game starts and ends at once, says what is wrong and leaves the store as
// it was: a FIFO used to block it for ever, a link to /dev/zero to read
// without end, a lock held elsewhere to freeze every write.
TEST(CommandLineStore, NoStoreFileAndNoLockHoldsTheGameUp) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        void (*make)(const std::string& store);
        const char* said;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "cannot read"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "cannot read"},
        {"a file of 2 MiB",
         [](const std::string& p) { std::ofstream(p) << std::string(2 << 20, '\n'); },
         "larger than 1 MiB"},
        {"a lock held by another program",
         [](const std::string& p) { std::ofstream(p) << "id=3\n"; },
         "another program holds the lock"},
    };
    for (const auto& c : cases) {
        TempDir work;
        const std::string store = work.file("data/store.txt");
        fs::create_directories(work.file("data"));
        c.make(store);
        const auto before = fs::symlink_status(store).type();
        const bool regular = before == fs::file_type::regular;
        const std::string text = regular ? readFile(store) : "";
        const int holder = open((store + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(holder, 0);
        if (std::string(c.said).find("lock") != std::string::npos) {
            ASSERT_EQ(flock(holder, LOCK_EX), 0);
        }
        Child game({BARBERSHOP_EXE, "--headless", "--script", kScript, "--assets", kAssets,
                    "--data", work.file("data"), "--set", "final=2"},
                   work.path(), {}, work.file("out"), work.file("err"));
        const std::optional<int> status = game.waitFor(20);
        close(holder);
        if (!status) game.stop();
        const std::string err = readFile(work.file("err"));
        ASSERT_TRUE(status.has_value()) << c.what << ": the game hung";
        EXPECT_EQ(*status, 0) << c.what << "\n" << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << c.what << "\n" << err;
        EXPECT_EQ(fs::symlink_status(store).type(), before) << c.what;
        if (regular) {
            EXPECT_EQ(readFile(store), text) << c.what;
        }
    }
}

// A shot that cannot be written whole (a full disk) is no shot: nothing of
// it is left, it is said, and the run ends with status 1. /dev/full takes
// nothing at all (and stays: a device is never removed); a disk with a
// little room left takes part of the picture, which is removed.
TEST(CommandLineShot, AShotOntoAFullDiskIsRemovedAndFails) {
    TempDir work;
    std::ofstream(work.file("full.script")) << "wait 1\nshot full.png\n";
    std::filesystem::create_symlink("/dev/full", work.file("full.png"));
    RunResult run = runBarbershop(
        {"--headless", "--script", work.file("full.script"), "--assets", kAssets}, work.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("line 2: could not write the shot full.png"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("cannot write full.png: No space left on device"), std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    const NearlyFullDisk disk(work.file("disk"), 16 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.whyNot();
    std::ofstream(work.file("disk.script")) << "wait 1\nshot disk/splash.png\n";
    run = runBarbershop({"--headless", "--script", work.file("disk.script"), "--assets", kAssets},
                        work.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("could not write the shot disk/splash.png"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fileExists(work.file("disk/splash.png"))) << "a cut-off picture was left";
}

// --scene naming one customer's scene shows that customer: "final" is set to
// him first, unless --set gives "final" itself.
TEST(CommandLineScene, ACustomersSceneSetsFinalUnlessItIsGiven) {
    const struct {
        std::vector<std::string> extra;
        const char* firstRecord;  // a fragment of the trace's first line
        bool allPictures;         // (another customer's pictures are not in Play7's set)
    } cases[] = {
        {{"--scene", "Play7"}, "\"key\":\"final\",\"value\":1}", true},
        {{"--scene", "Play16"}, "\"key\":\"final\",\"value\":3}", true},
        {{"--scene", "Play7", "--set", "final=2"}, "\"key\":\"final\",\"value\":2}", false},
        {{"--scene", "Play17"}, "\"type\":\"log\"", true},
        // No customer's index: the first customer, never an empty mirror.
        {{"--scene", "Play17", "--set", "final=4"}, "\"key\":\"final\",\"value\":4}", true},
    };
    for (const auto& c : cases) {
        TempDir work;
        std::vector<std::string> args = {"--headless",
                                         "--script",
                                         kScript,
                                         "--assets",
                                         kAssets,
                                         "--trace",
                                         work.file("trace.jsonl")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult run = runBarbershop(args, work.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string trace = readFile(work.file("trace.jsonl"));
        const std::string first = trace.substr(0, trace.find('\n'));
        EXPECT_NE(first.find(c.firstRecord), std::string::npos) << first;
        if (c.allPictures) {
            EXPECT_EQ(run.err.find("cannot load"), std::string::npos) << run.err;
        }
    }
}

}  // namespace
}  // namespace e2e
