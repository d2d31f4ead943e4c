/*
 * Feeds argument lists to the command line parser and checks the outcome, which is either an error
 * text or a filled set of options. Bad input is table-driven and compares whole messages, so
 * rewording one in the parser means changing its row here. Accepted input is checked through the
 * parsed mode, paths, settings and window size.
 */
#include "host/common/command_line.h"

#include <gtest/gtest.h>

#include <cctype>

namespace host {
namespace {

// The expected "there is no scene" messages list these names in this order, so a change here must
// be carried into the table.
const std::vector<std::string> kScenes = {"SplashScene", "Home", "Play7"};

CommandLineResult parse(std::vector<std::string> args) { return parseCommandLine(args, kScenes); }

struct BadCommandLine {
    std::vector<std::string> args;
    const char* message;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to describe a failing
    // row. A newline inside an argument is written as \n to keep the description on one line.
    friend void PrintTo(const BadCommandLine& b, std::ostream* out) {
        for (const auto& arg : b.args) {
            for (char c : arg) *out << (c == '\n' ? std::string("\\n") : std::string(1, c));
            *out << ' ';
        }
    }
};

class CommandLineErrors : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(CommandLineErrors, SaySoClearly) {
    CommandLineResult result = parse(GetParam().args);
    // The error is a std::string, so this compares text and not pointers.
    EXPECT_EQ(result.error, GetParam().message);
}

// Neighbouring rows separate similar mistakes. After "--trace", "--headless" is not taken as the
// file name, but "-5x3" after "--window" is taken as the value and refused for its form. "0x600"
// has the right form and fails on range instead. For "--set", a missing '=', an empty key and a
// bad character in the key each have their own message.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    ::testing::Values(
        BadCommandLine{{"--fast"}, "unknown option '--fast'"},
        BadCommandLine{{"-x"}, "unknown option '-x'"},
        BadCommandLine{{"play"}, "unexpected argument 'play'"},
        BadCommandLine{{"--assets"}, "--assets needs a folder"},
        BadCommandLine{{"--assets", ""}, "--assets needs a folder"},
        BadCommandLine{{"--trace", "--headless"}, "--trace needs a file"},
        BadCommandLine{{"--scene"}, "--scene needs a scene name"},
        BadCommandLine{{"--scene", "Play99"},
                       "--scene: there is no scene 'Play99'; the scenes are: SplashScene, "
                       "Home, Play7"},
        BadCommandLine{{"--scene", "play7"},
                       "--scene: there is no scene 'play7'; the scenes are: SplashScene, "
                       "Home, Play7"},
        BadCommandLine{{"--headless"}, "--headless needs --script FILE"},
        BadCommandLine{{"--script", "a.script"}, "--script runs only with --headless"},
        BadCommandLine{{"--window", "800"},
                       "--window 800: expected WIDTHxHEIGHT in pixels, such as 640x1096"},
        BadCommandLine{{"--window", "-5x3"},
                       "--window -5x3: expected WIDTHxHEIGHT in pixels, such as 640x1096"},
        BadCommandLine{{"--window", "0x600"},
                       "--window 0x600: each side must be from 1 to 16384 pixels"},
        BadCommandLine{{"--set", "final"}, "--set final: expected KEY=VALUE, such as final=1"},
        BadCommandLine{{"--set", "=1"}, "--set =1: the key is empty"},
        BadCommandLine{{"--set", "fi nal=1"},
                       "--set fi nal=1: a key is made of letters, digits, '_', '-' and '.'"},
        BadCommandLine{{"--set", "a\nb=1"},
                       "--set a\nb=1: a key is made of letters, digits, '_', '-' and '.'"}),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores. The leading index
        // keeps them unique even if two rows flatten to the same text; {"-x"} at index 1 becomes
        // "1__x".
        std::string name = std::to_string(info.index);
        for (const auto& arg : info.param.args) {
            name += '_';
            // The cast matters because std::isalnum is undefined for negative values, which a
            // plain char may hold.
            for (char c : arg) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Values are the store's 32-bit integers: the edges are accepted, one past
// them is not, and anything that is not a whole number is refused.
TEST(CommandLine, SetValuesAre32BitIntegers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // One leading sign is accepted, so "+7" gives 7, but "++1" and "+-5" are refused, as are
    // spaces on either side. The lowest value is written as -2147483647 - 1 because 2147483648
    // does not fit a 32-bit int before the minus is applied.
    for (Case c : {Case{"final=1", true, 1}, Case{"final=-1", true, -1}, Case{"final=+7", true, 7},
                   Case{"id=2147483647", true, 2147483647},
                   Case{"id=-2147483648", true, -2147483647 - 1}, Case{"id=2147483648", false, 0},
                   Case{"id=-2147483649", false, 0}, Case{"id=99999999999999999999", false, 0},
                   Case{"id=", false, 0}, Case{"id=1.0", false, 0}, Case{"id=0x10", false, 0},
                   Case{"id= 1", false, 0}, Case{"id=1 ", false, 0}, Case{"id=++1", false, 0},
                   Case{"a=+-5", false, 0}, Case{"a=-+5", false, 0}, Case{"a=+5", true, 5}}) {
        CommandLineResult result = parse({"--set", c.text});
        EXPECT_EQ(result.ok(), c.ok) << c.text << ": " << result.error;
        if (!c.ok) {
            // Malformed and out-of-range values share this message, so "1.0" and "2147483648" are
            // both told the range.
            EXPECT_NE(result.error.find("from -2147483648 to 2147483647"), std::string::npos)
                << result.error;
        } else {
            // Stops here on a wrong count, before the element below is read.
            ASSERT_EQ(result.options.settings.size(), 1u);
            EXPECT_EQ(result.options.settings[0].value, c.value) << c.text;
        }
    }
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLineResult result =
        parse({"--headless", "--script", "s.script", "--assets", "a", "--data", "d", "--trace",
               "t.jsonl", "--scene", "Play7", "--set", "final=2", "--set", "id=5", "--set",
               "final=3", "--window", "320x548"});
    ASSERT_TRUE(result.ok()) << result.error;
    const CommandLine& c = result.options;
    EXPECT_EQ(c.mode, Mode::Headless);
    EXPECT_EQ(c.scriptPath, "s.script");
    EXPECT_EQ(c.assetsDir, "a");
    EXPECT_EQ(c.dataDir, "d");
    EXPECT_EQ(c.tracePath, "t.jsonl");
    EXPECT_EQ(c.scene, "Play7");
    ASSERT_EQ(c.settings.size(), 3u);  // kept in order, so the last "final" wins when written
    EXPECT_EQ(c.settings[0].key, "final");
    // Index 2 is the third "--set": the repeated key adds an entry and does not overwrite the
    // first.
    EXPECT_EQ(c.settings[2].value, 3);
    EXPECT_EQ(c.windowWidth, 320);
    EXPECT_EQ(c.windowHeight, 548);
}

TEST(CommandLine, HelpAndVersionStandAlone) {
    EXPECT_EQ(parse({}).options.mode, Mode::Windowed);
    EXPECT_EQ(parse({"--help"}).options.mode, Mode::Help);
    EXPECT_EQ(parse({"--version"}).options.mode, Mode::Version);
    // Help takes over the mode even when a valid option comes before it.
    EXPECT_EQ(parse({"--scene", "Home", "--help"}).options.mode, Mode::Help);
}

TEST(CommandLine, HelpNamesEveryOption) {
    std::string help = usageText();
    // This list is kept by hand, so a new option is covered only once it is added here.
    for (const char* option : {"--assets", "--data", "--trace", "--scene", "--set", "--window",
                               "--headless", "--script", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace host
