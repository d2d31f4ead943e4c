/*
 * Checks the reader of replay scripts, from single lines up to whole files. parseScript turns text
 * into commands and collects an error for each bad line, while readScript first applies the limits
 * on bytes and line length and refuses what is not text. loadScript does the same for a path, and
 * errorLines shapes the errors for printing. Since the expected messages are compared whole, the
 * name, line number and wording are all part of what the tests hold fixed.
 */
#include "host/desktop/script.h"

#include <gtest/gtest.h>

#include <cctype>

namespace host {
namespace {

struct BadLine {
    const char* text;
    const char* message;  // what the one error must say after "replay.script:2: "
    friend void PrintTo(const BadLine& b, std::ostream* out) { *out << b.text; }
};

// "3_wait_abc": unique and readable in the test list.
std::string caseName(std::size_t index, const std::string& text) {
    // The index comes first because two texts can turn into the same letters once other characters
    // become '_'.
    std::string name = std::to_string(index) + "_";
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

// The bad line is always the second, after a good one, so the line number in
// the message is the line's own and not the count of commands.
TEST_P(ScriptErrors, NameFileLineAndProblem) {
    // The good lines on both sides must add no error of their own, so exactly one error is
    // expected in all.
    std::string text = std::string("wait 1\n") + GetParam().text + "\ndump\n";
    ScriptResult result = parseScript(text, "replay.script");
    ASSERT_EQ(result.errors.size(), 1u) << GetParam().text;
    EXPECT_EQ(result.errors[0], std::string("replay.script:2: ") + GetParam().message);
}

// The number of arguments is checked before their values, so "down 1" complains about the count.
// Command names are case-sensitive and a decimal comma is not a number. Whole-number arguments
// have messages of their own that give the range: "frames 2.5" is answered with 0 to 216000, which
// is 3600 seconds at 60 frames each, and not with "is not a number".
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        BadLine{"jump 1 2", "unknown command 'jump'"}, BadLine{"Wait 1", "unknown command 'Wait'"},
        BadLine{"wait", "expected 'wait SECONDS', got 0 arguments"},
        BadLine{"wait 1 2", "expected 'wait SECONDS', got 2 arguments"},
        BadLine{"down 1", "expected 'down X Y [FINGER]', got 1 argument"},
        BadLine{"up 1 2 3 4", "expected 'up X Y [FINGER]', got 4 arguments"},
        BadLine{"tap 1 2 0", "expected 'tap X Y', got 3 arguments"},
        BadLine{"drag 1 2 3 4", "expected 'drag X1 Y1 X2 Y2 MOVES', got 4 arguments"},
        BadLine{"dump now", "expected 'dump', got 1 argument"},
        BadLine{"key", "expected 'key back', got 0 arguments"},
        BadLine{"wait abc", "'abc' is not a number"}, BadLine{"wait 1s", "'1s' is not a number"},
        BadLine{"wait nan", "'nan' is not a number"},
        BadLine{"move 1,5 2", "'1,5' is not a number"},
        BadLine{"drag 1 2 x 4 5", "'x' is not a number"},
        BadLine{"wait -0.5", "a time cannot be negative, got -0.5"},
        BadLine{"wait 100000", "a wait is at most 3600 seconds, got 100000"},
        BadLine{"frames 2.5", "frames needs a whole number from 0 to 216000, got '2.5'"},
        BadLine{"frames -1", "frames needs a whole number from 0 to 216000, got '-1'"},
        BadLine{"drag 1 2 3 4 0", "a drag needs a whole number of moves from 1 to 10000, got '0'"},
        BadLine{"down 1 2 -1", "a finger is a whole number from 0 to 9, got '-1'"},
        BadLine{"down 1 2 10", "a finger is a whole number from 0 to 9, got '10'"},
        BadLine{"move 1 2 1.5", "a finger is a whole number from 0 to 9, got '1.5'"},
        BadLine{"up 1 2 one", "a finger is a whole number from 0 to 9, got 'one'"},
        BadLine{"key home", "unknown key 'home' (the key is 'back')"},
        BadLine{"move +-5 2", "'+-5' is not a number"},
        BadLine{"frames +-1", "frames needs a whole number from 0 to 216000, got '+-1'"},
        BadLine{"shot picture.jpg", "a shot is saved as a .png file, got 'picture.jpg'"}),
    [](const auto& info) { return caseName(info.index, info.param.text); });

TEST(Script, ReportsEveryBadLineWithItsNumber) {
    ScriptResult result = parseScript("# start\n\nwait x\ntap 1 2\nfly\n", "s.script");
    EXPECT_EQ(result.errors, (std::vector<std::string>{"s.script:3: 'x' is not a number",
                                                       "s.script:5: unknown command 'fly'"}));
}

// One line for each command, with the odd spellings mixed in: leading spaces, a trailing comment,
// a plus sign and a CRLF line end. A '#' after a space starts a comment, but the one inside
// "out/a#1.png" belongs to the file name.
TEST(Script, ReadsEveryCommand) {
    const char* text =
        "# a whole replay\n"
        "  wait 2.5   # trailing comment\n"
        "frames 3\n"
        "down 120 148\n"
        "move -10.5 2000 2\n"
        "up +300 500 0\n"
        "drag 120 148 470 430 40\n"
        "tap 465 248\r\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "dump\n"
        "shot out/a#1.png\n";
    ScriptResult result = parseScript(text, "all.script");
    // The message is built only when the check fails, so errors[0] is not read from an empty list.
    ASSERT_TRUE(result.ok()) << result.errors[0];
    const auto& c = result.commands;
    // 13 lines of text, of which the first is only a comment.
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].kind, CommandKind::Wait);
    EXPECT_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, CommandKind::Frames);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].kind, CommandKind::Down);
    EXPECT_EQ(c[2].point, (engine::Vec2{120, 148}));
    // The script gave no finger, and the default is 0.
    EXPECT_EQ(c[2].finger, 0);
    EXPECT_EQ(c[3].kind, CommandKind::Move);
    EXPECT_EQ(c[3].point, (engine::Vec2{-10.5f, 2000}));  // points outside stay outside
    EXPECT_EQ(c[3].finger, 2);
    EXPECT_EQ(c[4].kind, CommandKind::Up);
    EXPECT_EQ(c[4].point, (engine::Vec2{300, 500}));
    EXPECT_EQ(c[5].kind, CommandKind::Drag);
    EXPECT_EQ(c[5].point, (engine::Vec2{120, 148}));
    EXPECT_EQ(c[5].endPoint, (engine::Vec2{470, 430}));
    EXPECT_EQ(c[5].count, 40);
    EXPECT_EQ(c[6].kind, CommandKind::Tap);
    EXPECT_EQ(c[6].point, (engine::Vec2{465, 248}));
    EXPECT_EQ(c[7].kind, CommandKind::KeyBack);
    EXPECT_EQ(c[8].kind, CommandKind::Background);
    EXPECT_EQ(c[9].kind, CommandKind::Foreground);
    EXPECT_EQ(c[10].kind, CommandKind::Dump);
    EXPECT_EQ(c[11].kind, CommandKind::Shot);
    EXPECT_EQ(c[11].path, "out/a#1.png");
    EXPECT_EQ(c[11].line, 13);
}

TEST(Script, WaitsRoundUpToWholeFrames) {
    struct Case {
        double seconds;
        int frames;
    };
    for (Case c : {Case{0, 0}, Case{1.0 / 60, 1}, Case{0.01, 1}, Case{0.1, 6}, Case{1.5, 90},
                   Case{2.5, 150}, Case{1.51, 91}}) {
        EXPECT_EQ(framesForSeconds(c.seconds), c.frames) << c.seconds;
    }
}

// A script file as a whole: limits, NUL bytes, a byte-order mark and CRLF
// line ends, with small limits standing in for the real ones.
TEST(ScriptFile, WholeFileChecks) {
    // At most 64 bytes for the file and 16 for a line.
    const ScriptLimits small{64, 16};
    // The line "tap 100 200 #  x" is exactly 16 bytes, comment included, and one more space makes
    // it too long. The NUL row gives its length, as a string built from the bare literal would
    // stop at the NUL. Literals are split before "dump" because the 'd' would otherwise be read as
    // part of the hex escape.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;  // the one error, or "" when it parses
        // Checked for failing files too: a file over a limit or with a NUL gives no commands,
        // while an unknown command leaves the good lines before it in the result.
        std::size_t commands;
    } cases[] = {
        {"within the limits", "wait 1\ndump\n", "", 2},
        {"a byte-order mark", "\xEF\xBB\xBFwait 1\n", "", 1},
        {"CRLF line ends", "wait 1\r\ndump\r\n", "", 2},
        {"a line of exactly the limit", "tap 100 200 #  x\n", "", 1},
        {"over the size", std::string(65, '\n'), "s: a script is at most 64 bytes; this file is larger", 0},
        {"a NUL byte", std::string("wait 1\n\0", 9), "s: not a text file (it holds a NUL byte)", 0},
        {"a long line", "wait 1\ntap 100 200 #   x\n", "s:2: a line is at most 16 bytes long", 0},
        {"a mark in the middle", "wait 1\n\xEF\xBB\xBF" "dump\n", "s:2: unknown command '\xEF\xBB\xBF" "dump'", 1},
    };
    for (const auto& c : cases) {
        const ScriptResult result = readScript(c.bytes, "s", small);
        if (*c.error == '\0') {
            EXPECT_TRUE(result.ok()) << c.what << ": " << result.errors[0];
        } else {
            ASSERT_EQ(result.errors.size(), 1u) << c.what;
            EXPECT_EQ(result.errors[0], c.error) << c.what;
        }
        EXPECT_EQ(result.commands.size(), c.commands) << c.what;
    }
    // The real limits are a few MiB and a few KiB.
    EXPECT_EQ(ScriptLimits{}.bytes, 4u << 20);
    EXPECT_EQ(ScriptLimits{}.lineBytes, 4096u);
}

// A file of nothing but bad lines gives a screenful of errors and a count.
TEST(ScriptFile, ManyBadLinesGiveAScreenfulAndACount) {
    std::string text;
    // 5000 lines of 6 bytes are 30000 bytes, far below the default size limit, so the errors come
    // from the lines themselves.
    for (int i = 0; i < 5000; ++i) text += "bogus\n";
    const ScriptResult result = readScript(text, "bad.script");
    ASSERT_EQ(result.errors.size(), kMaxErrorsKept);
    EXPECT_EQ(result.errors.back(), "bad.script:20: unknown command 'bogus'");
    const auto lines = errorLines(result, "bad.script");
    ASSERT_EQ(lines.size(), kMaxErrorsKept + 1);
    EXPECT_EQ(lines.back(), "bad.script: and 4980 more bad lines");
}

// Reading stops one byte past the limit, whatever the file holds.
TEST(ScriptFile, ReadingStopsAtTheLimit) {
    // /dev/zero never ends, so this test returns only if reading is bounded. It also holds nothing
    // but NUL bytes, yet the size is what gets reported, so that check comes first.
    const ScriptResult endless = loadScript("/dev/zero", ScriptLimits{1024, 64});
    ASSERT_EQ(endless.errors.size(), 1u);
    EXPECT_EQ(endless.errors[0], "/dev/zero: a script is at most 1 KiB; this file is larger");
    const ScriptResult folder = loadScript("/");
    ASSERT_EQ(folder.errors.size(), 1u);
    EXPECT_EQ(folder.errors[0], "the script / is a folder, not a file");
}

}  // namespace
}  // namespace host
