// Every tests/e2e/*.script replayed by the real program, its trace checked
// against the *.expect beside it (the format is in README.md here).

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace e2e {
namespace {

const std::string kDir = BARBERSHOP_E2E_DIR;

// The list is built on the first call, which comes from INSTANTIATE_TEST_SUITE_P while the tests
// are being registered. Each name is relative to kDir.
const std::vector<std::string>& scriptNames() {
    static const std::vector<std::string> names = {
#include "e2e_scripts.inc"
    };
    return names;
}

// The line number is kept only for failure messages, to point at the expectation that was not met.
struct Fragment {
    int line;  // in the .expect file
    std::string text;
};

// What one .expect file asks for. Without an `exit` line the program must end with status 0. Lines
// that cannot be read are gathered in `problems`, which the test turns into failures.
struct Expectation {
    int status = 0;
    std::vector<Fragment> inOrder;  // each in a later trace line than the one before
    std::vector<Fragment> never;    // in no trace line at all
    std::vector<std::string> problems;
};

// Sorts each line by its start: `exit 2` sets the status, `!"type":"store"` forbids that text, and
// other text must appear in the trace in the order given. Fragments are plain substrings, not
// patterns.
Expectation readExpectation(const std::string& text) {
    Expectation e;
    int number = 0;
    for (const std::string& raw : linesOf(text)) {
        // Blank and comment lines count too, so the numbers match those an editor shows.
        ++number;
        std::string line = raw;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Only trailing blanks were trimmed: a '#' or '!' after leading spaces is part of an
        // ordinary fragment.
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

// Formats the trace for a failure message, numbering lines from 1 as the other messages do and
// cutting long ones after 240 characters.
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
    // A fatal failure here leaves only this function; the calling test carries on with its
    // fragment checks.
    ASSERT_FALSE(trace.empty()) << "the trace is empty";
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        // The prefix is tested first, so back() is not reached for an empty line.
        EXPECT_TRUE(line.rfind("{\"t\":", 0) == 0 && line.back() == '}')
            << "trace line " << i + 1 << " is not a record: " << line;
        bool isEnd = line.find("\"type\":\"end\"") != std::string::npos;
        // Comparing the two truths catches both mistakes: an end record before the last line, and
        // a last line that is something else.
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
            // After a miss there is no position to search on from, so the remaining ordered
            // fragments are not tried. The forbidden ones below still are.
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

// The program options a script asks for in its header, a comment line
// `# args: --scene Play17 --set final=3` among the comment lines before its
// first command. Only --scene NAME and --set KEY=VALUE are taken, each
// checked here, so a script can never hand arbitrary text to the program.
struct ScriptArgs {
    // Options and values in turn, ready to be appended to the command line; empty whenever `error`
    // is set.
    std::vector<std::string> args;
    std::string error;  // empty when the header is good (or there is none)
};

// Letters and digits only, starting with a letter. That leaves no room for a path such as
// `../Play8` or for a value that looks like another option.
bool isSceneName(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Splits at the first '='. The key must have at least one character, and those allowed are
// letters, digits, '_', '-' and '.'.
bool isStoreSetting(const std::string& s) {
    const std::size_t equals = s.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    for (char c : s.substr(0, equals)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    }
    // A whole number the store can keep (32 bits), and nothing after it.
    const char* first = s.data() + equals + 1;
    const char* last = s.data() + s.size();
    std::int32_t value = 0;
    // from_chars takes a minus sign but no plus sign or leading space, and reports overflow: -2
    // and 2147483647 pass, 2147483648 does not. It stops at the first character that is no digit,
    // so `3x` is caught by comparing `end` with `last`.
    auto [end, error] = std::from_chars(first, last, value);
    return first != last && error == std::errc() && end == last;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, so it is stored by the same branch as the others.
    for (char c : text + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The words of one `# args:` line, checked.
std::string readArgsLine(const std::string& text, std::vector<std::string>& args) {
    // Returns the problem found, or an empty string when the line is good. Pairs before a bad one
    // are already in `args` by then; readScriptArgs clears them.
    const std::vector<std::string> words = wordsOf(text);
    if (words.empty()) return "`# args:` names no option";
    bool sceneGiven = false;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& option = words[i];
        if (option != "--scene" && option != "--set") {
            return "`# args:` takes only --scene NAME and --set KEY=VALUE, not '" + option + "'";
        }
        // Words are taken in pairs, so an odd count leaves the last option without a value.
        if (i + 1 == words.size()) return option + " needs a value";
        const std::string& value = words[i + 1];
        if (option == "--scene") {
            // --scene may come once, while --set may be repeated, one for each key to be stored.
            if (sceneGiven) return "--scene is given twice";
            if (!isSceneName(value)) return "--scene " + value + ": not a scene name";
            sceneGiven = true;
        } else if (!isStoreSetting(value)) {
            return "--set " + value + ": expected KEY=VALUE with a whole number";
        }
        args.push_back(option);
        args.push_back(value);
    }
    return {};
}

// Reads the whole script, not just its header, so that a misplaced or second `# args:` line is
// refused instead of being passed over as a comment.
ScriptArgs readScriptArgs(const std::string& script) {
    ScriptArgs result;
    bool inHeader = true;
    bool seen = false;
    int number = 0;
    for (const std::string& raw : linesOf(script)) {
        ++number;
        std::size_t first = raw.find_first_not_of(" \t\r");
        // A blank line does not end the header; the first line that is neither blank nor a comment
        // does.
        if (first == std::string::npos) continue;
        if (raw[first] != '#') {
            inHeader = false;
            continue;
        }
        std::size_t word = raw.find_first_not_of(" \t", first + 1);
        // Only the first word of a comment counts: `#args:` and `#  args:` are headers, `# the
        // args:` is not.
        if (word == std::string::npos || raw.compare(word, 5, "args:") != 0) continue;
        std::string where = "line " + std::to_string(number) + ": ";
        if (!inHeader) {
            result.error =
                where + "`# args:` belongs among the comment lines before the first command";
        } else if (seen) {
            result.error = where + "a second `# args:` line";
        } else {
            seen = true;
            std::string problem = readArgsLine(raw.substr(word + 5), result.args);
            if (!problem.empty()) result.error = where + problem;
        }
        // The first error ends the reading, and no options are handed on from a header that is
        // only partly good.
        if (!result.error.empty()) {
            result.args.clear();
            return result;
        }
    }
    return result;
}

// Holds copies of what a run left behind, because the folder it ran in is gone when replay
// returns.
struct Replay {
    RunResult run;
    std::string trace;
};

// Each call works in a new temporary folder, so a second replay finds no store or trace left by
// the first. The script's own options go last.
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
    // Must be read while `work` still exists. A trace that was never written reads as an empty
    // string.
    r.trace = readFile(work.file("trace.jsonl"));
    return r;
}

class ScriptReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptReplay, TraceMatchesExpectAndRepeats) {
    std::string script = kDir + "/" + GetParam();
    // Swaps the ending: `a.script` is checked against `a.expect`.
    std::string expectPath =
        script.substr(0, script.size() - std::string(".script").size()) + ".expect";
    ASSERT_TRUE(fileExists(expectPath)) << "no " << expectPath << " beside the script";
    Expectation expected = readExpectation(readFile(expectPath));
    for (const auto& problem : expected.problems) ADD_FAILURE() << expectPath << ": " << problem;

    ScriptArgs header = readScriptArgs(readFile(script));
    // A bad header ends the test here, before the program is started with any of it.
    ASSERT_EQ(header.error, "") << script << ": " << header.error;

    Replay first = replay(script, header.args);
    EXPECT_EQ(first.run.status, expected.status) << "stderr:\n" << first.run.err;
    std::vector<std::string> trace = linesOf(first.trace);
    checkShape(trace);
    checkFragments(expected, trace);

    // A replay is only worth keeping if it says the same every time.
    Replay second = replay(script, header.args);
    // Compared with the first run, not with the expectation, so a wrong but steady status is
    // reported once.
    EXPECT_EQ(second.run.status, first.run.status);
    // Compared as a truth value, so a difference does not print two whole traces.
    EXPECT_TRUE(second.trace == first.trace) << "the second run's trace differs";
}

// GoogleTest takes only letters, digits and underscores in these names, so `a-b.script` becomes
// `a_b`. Two scripts must not end up with the same name, as test names have to be unique.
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
    // The script's header is not read here: the program runs with replay's own options alone.
    Replay r = replay(script);
    EXPECT_EQ(r.run.status, 2);
    EXPECT_NE(r.run.err.find(script + ":4: unknown command 'jmup'"), std::string::npos)
        << r.run.err;
    EXPECT_NE(r.run.err.find(script + ":6: a finger is a whole number from 0 to 9, got '12'"),
              std::string::npos)
        << r.run.err;
    // Holds for an empty trace file and for none at all, since readFile gives "" for both.
    EXPECT_EQ(r.trace, "") << "nothing may run";
    EXPECT_EQ(r.run.err.find("[log]"), std::string::npos) << "nothing may run:\n" << r.run.err;
}

// The header may start a replay in its own scene with its own store, and
// nothing else: any other text is refused before the program is run.
TEST(ScriptArgsHeader, TakesOnlySceneAndStoreSettings) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* script;
        Args args;
        const char* error;  // a part of the message; "" when the header is good
    };
    // Good headers list the options expected back, in the order written. Bad ones expect no
    // options, even where a valid pair came before the mistake.
    const Case cases[] = {
        {"# a replay\nwait 1\n", {}, ""},
        {"# args: --scene Play17 --set final=3 --set id=5\ntap 1 2\n",
         {"--scene", "Play17", "--set", "final=3", "--set", "id=5"},
         ""},
        {"\n# first\n#args:   --set final=-2\t--scene Home\nwait 1\n",
         {"--set", "final=-2", "--scene", "Home"},
         ""},
        {"# args: --set id=2147483647\n", {"--set", "id=2147483647"}, ""},
        // A later comment that only mentions the word is no header.
        {"wait 1\n# the args: below are none\n", {}, ""},
        {"# args:\n", {}, "line 1: `# args:` names no option"},
        {"# args: --data /tmp/x\n", {}, "not '--data'"},
        {"# args: --headless --script other.script\n", {}, "not '--headless'"},
        {"# args: --scene Play8 ; rm -rf x\n", {}, "not ';'"},
        {"# args: --scene\n", {}, "--scene needs a value"},
        {"# args: --scene Play8 --scene Play9\n", {}, "--scene is given twice"},
        {"# args: --scene ../Play8\n", {}, "--scene ../Play8: not a scene name"},
        {"# args: --set final\n", {}, "--set final: expected KEY=VALUE"},
        {"# args: --set final=one\n", {}, "--set final=one"},
        {"# args: --set =1\n", {}, "--set =1"},
        {"# args: --set final=2147483648\n", {}, "--set final=2147483648"},
        {"# args: --set fi$nal=1\n", {}, "--set fi$nal=1"},
        {"# args: --scene Home\n# args: --set final=1\n", {}, "line 2: a second `# args:` line"},
        {"wait 1\n# args: --scene Home\n", {}, "line 2: `# args:` belongs among the comment lines"},
    };
    for (const Case& c : cases) {
        ScriptArgs got = readScriptArgs(c.script);
        EXPECT_EQ(got.args, c.args) << c.script;
        // Needs its own branch because an empty string is found in any message, which would let an
        // unexpected error pass.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(got.error, "") << c.script;
        } else {
            EXPECT_NE(got.error.find(c.error), std::string::npos)
                << c.script << "\ngot: " << got.error;
        }
    }
}

// A shot is written where the script says; one that cannot be written is
// reported and fails the run, but the replay still plays to its end.
TEST(ScriptShots, WrittenAsGivenAndFailuresReported) {
    TempDir work;
    std::string script = work.file("shots.script");
    {
        // The inner block closes the stream, so the script is fully on disk before the program
        // opens it.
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
    // The eight bytes every PNG starts with. A missing file reads as "" and fails the comparison
    // without throwing.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "splash.png is no PNG";
    std::vector<std::string> trace = linesOf(readFile(work.file("trace.jsonl")));
    checkShape(trace);
    // The look at the last record but one below needs at least two lines.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_NE(trace.end()[-2].find("\"type\":\"dump\""), std::string::npos)
        << "the lines after the failed shot still ran";
}

}  // namespace
}  // namespace e2e
