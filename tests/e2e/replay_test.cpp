// Every tests/e2e/*.script replayed by the real program, its trace checked
// against the *.expect beside it (the format is in README.md here).

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace e2e {
namespace {

const std::string kDir = BARBERSHOP_E2E_DIR;

const std::vector<std::string>& scriptNames() {
    static const std::vector<std::string> names = {
#include "e2e_scripts.inc"
    };
    return names;
}

struct Fragment {
    int line;  // in the .expect file
    std::string text;
};

struct Expectation {
    int status = 0;
    std::vector<Fragment> inOrder;  // each in a later trace line than the one before
    std::vector<Fragment> never;    // in no trace line at all
    std::vector<std::string> problems;
};

Expectation readExpectation(const std::string& text) {
    Expectation e;
    int number = 0;
    for (const std::string& raw : linesOf(text)) {
        ++number;
        std::string line = raw;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("exit ", 0) == 0) {
            try {
                e.status = std::stoi(line.substr(5));
            } catch (const std::exception&) {
                e.problems.push_back("line " + std::to_string(number) + ": bad exit status");
            }
        } else if (line[0] == '!') {
            e.never.push_back({number, line.substr(1)});
        } else {
            e.inOrder.push_back({number, line});
        }
    }
    return e;
}

std::string shown(const std::vector<std::string>& trace) {
    std::string out;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        std::string line = trace[i].size() > 240 ? trace[i].substr(0, 240) + "..." : trace[i];
        out += "  " + std::to_string(i + 1) + ": " + line + "\n";
    }
    return out;
}

// The checks every trace passes: one JSON object a line, and `end` last.
void checkShape(const std::vector<std::string>& trace) {
    ASSERT_FALSE(trace.empty()) << "the trace is empty";
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        EXPECT_TRUE(line.rfind("{\"t\":", 0) == 0 && line.back() == '}')
            << "trace line " << i + 1 << " is not a record: " << line;
        bool isEnd = line.find("\"type\":\"end\"") != std::string::npos;
        EXPECT_EQ(isEnd, i + 1 == trace.size())
            << "trace line " << i + 1 << ": the end record comes last and only there";
    }
}

void checkFragments(const Expectation& e, const std::vector<std::string>& trace) {
    std::size_t from = 0;
    std::string previous = "the start of the trace";
    for (const Fragment& f : e.inOrder) {
        std::size_t at = from;
        while (at < trace.size() && trace[at].find(f.text) == std::string::npos) ++at;
        if (at == trace.size()) {
            ADD_FAILURE() << "expect line " << f.line << ": `" << f.text
                          << "` is in no trace line after " << previous << "\ntrace:\n"
                          << shown(trace);
            break;
        }
        previous = "trace line " + std::to_string(at + 1) + " (expect line " +
                   std::to_string(f.line) + ")";
        from = at + 1;
    }
    for (const Fragment& f : e.never) {
        for (std::size_t i = 0; i < trace.size(); ++i) {
            EXPECT_EQ(trace[i].find(f.text), std::string::npos)
                << "expect line " << f.line << ": `" << f.text
                << "` must not appear, but trace line " << i + 1 << " has it: " << trace[i];
        }
    }
}

struct Replay {
    RunResult run;
    std::string trace;
};

Replay replay(const std::string& script, const std::vector<std::string>& extra = {}) {
    TempDir work;
    std::vector<std::string> args = {"--headless",
                                     "--script",
                                     script,
                                     "--trace",
                                     work.file("trace.jsonl"),
                                     "--data",
                                     work.file("data"),
                                     "--assets",
                                     BARBERSHOP_TEST_ASSETS};
    args.insert(args.end(), extra.begin(), extra.end());
    Replay r;
    r.run = runBarbershop(args, work.path());
    r.trace = readFile(work.file("trace.jsonl"));
    return r;
}

class ScriptReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptReplay, TraceMatchesExpectAndRepeats) {
    std::string script = kDir + "/" + GetParam();
    std::string expectPath =
        script.substr(0, script.size() - std::string(".script").size()) + ".expect";
    ASSERT_TRUE(fileExists(expectPath)) << "no " << expectPath << " beside the script";
    Expectation expected = readExpectation(readFile(expectPath));
    for (const auto& problem : expected.problems) ADD_FAILURE() << expectPath << ": " << problem;

    Replay first = replay(script);
    EXPECT_EQ(first.run.status, expected.status) << "stderr:\n" << first.run.err;
    std::vector<std::string> trace = linesOf(first.trace);
    checkShape(trace);
    checkFragments(expected, trace);

    // A replay is only worth keeping if it says the same every time.
    Replay second = replay(script);
    EXPECT_EQ(second.run.status, first.run.status);
    EXPECT_TRUE(second.trace == first.trace) << "the second run's trace differs";
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.rfind('.'));
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptReplay, ::testing::ValuesIn(scriptNames()), caseName);

// A mistake anywhere in a script stops the run before anything is played,
// naming the file and line of each bad line.
TEST(ScriptErrors, BadLinesStopTheRunBeforeItStarts) {
    std::string script = kDir + "/fixtures/bad_lines.script";
    Replay r = replay(script);
    EXPECT_EQ(r.run.status, 2);
    EXPECT_NE(r.run.err.find(script + ":4: unknown command 'jmup'"), std::string::npos)
        << r.run.err;
    EXPECT_NE(r.run.err.find(script + ":6: a finger is a whole number from 0 to 9, got '12'"),
              std::string::npos)
        << r.run.err;
    EXPECT_EQ(r.trace, "") << "nothing may run";
    EXPECT_EQ(r.run.err.find("[log]"), std::string::npos) << "nothing may run:\n" << r.run.err;
}

// A shot is written where the script says; one that cannot be written is
// reported and fails the run, but the replay still plays to its end.
TEST(ScriptShots, WrittenAsGivenAndFailuresReported) {
    TempDir work;
    std::string script = work.file("shots.script");
    {
        std::ofstream out(script);
        out << "wait 0.5\nshot splash.png\nshot missing-folder/x.png\nwait 0.5\ndump\n";
    }
    RunResult run = runBarbershop({"--headless", "--script", script, "--trace",
                                   work.file("trace.jsonl"), "--assets", BARBERSHOP_TEST_ASSETS},
                                  work.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("line 3: could not write the shot missing-folder/x.png"),
              std::string::npos)
        << run.err;
    std::string png = readFile(work.file("splash.png"));
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "splash.png is no PNG";
    std::vector<std::string> trace = linesOf(readFile(work.file("trace.jsonl")));
    checkShape(trace);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_NE(trace.end()[-2].find("\"type\":\"dump\""), std::string::npos)
        << "the lines after the failed shot still ran";
}

}  // namespace
}  // namespace e2e
