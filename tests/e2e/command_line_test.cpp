// The real program's answers to its command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace e2e {
namespace {

struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* out;  // a fragment of stdout, or ""
    const char* err;  // a fragment of stderr, or ""
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }
};

class CommandLine : public ::testing::TestWithParam<Case> {};

const std::string kAssets = BARBERSHOP_TEST_ASSETS;
const std::string kScript = std::string(BARBERSHOP_E2E_DIR) + "/fixtures/empty.script";

TEST_P(CommandLine, AnswersWithStatusAndMessage) {
    TempDir work;
    const Case& c = GetParam();
    RunResult run = runBarbershop(c.args, work.path());
    EXPECT_EQ(run.status, c.status) << c.what << "\nstderr:\n" << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << c.what << "\nstdout:\n" << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << "\nstderr:\n" << run.err;
}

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
        Case{"empty script plays the start",
             {"--headless", "--script", kScript, "--assets", kAssets},
             0,
             "",
             ""}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Without a display there is no window to play in: the program says so
// instead of running unseen.
TEST(CommandLineWindow, NoDisplayIsReported) {
    TempDir work;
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
    RunResult run = runBarbershop({"--headless", "--script", kScript, "--assets", kAssets, "--data",
                                   work.file("data"), "--set", "final=3", "--set", "id=-7", "--set",
                                   "final=2", "--trace", work.file("trace.jsonl")},
                                  work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::string store = readFile(work.file("data/store.txt"));
    EXPECT_NE(store.find("final=2"), std::string::npos) << store;
    EXPECT_NE(store.find("id=-7"), std::string::npos) << store;
    EXPECT_EQ(store.find("final=3"), std::string::npos) << store;
    std::string trace = readFile(work.file("trace.jsonl"));
    EXPECT_NE(trace.find("{\"t\":0.000,\"type\":\"store\",\"key\":\"final\",\"value\":2}"),
              std::string::npos)
        << trace;
}

}  // namespace
}  // namespace e2e
