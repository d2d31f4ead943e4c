// The web page's URL parameters: taken apart as the page hands them over,
// checked one by one by the desktop's option parser, bad ones reported and
// left out while the good ones still apply.

#include "host/web/url_options.h"

#include <gtest/gtest.h>

namespace host::web {
namespace {

const std::vector<std::string> kScenes = {"SplashScene", "Home", "Play7"};
constexpr const char* kTrace = "/dev/trace";

struct Outcome {
    CommandLine options;
    std::vector<std::string> reports;
};

Outcome fromUrl(const std::vector<UrlParameter>& parameters) {
    Outcome out;
    out.options = optionsFromUrl(parameters, kScenes, kTrace,
                                 [&out](const std::string& text) { out.reports.push_back(text); });
    return out;
}

TEST(UrlOptionsTest, GoodParametersBecomeTheDesktopsOptions) {
    const Outcome out = fromUrl({{"scene", "Play7"},
                                 {"set", "final=1"},
                                 {"trace", ""},
                                 {"set", "music=0"},
                                 {"set", "final=2"}});
    EXPECT_TRUE(out.reports.empty());
    EXPECT_EQ(out.options.scene, "Play7");
    EXPECT_EQ(out.options.tracePath, kTrace);
    ASSERT_EQ(out.options.settings.size(), 3u);
    EXPECT_EQ(out.options.settings[0].key, "final");
    EXPECT_EQ(out.options.settings[0].value, 1);
    EXPECT_EQ(out.options.settings[2].value, 2);  // in order: the later one wins
    // Any value of trace means the same; a later scene wins.
    const Outcome again = fromUrl({{"trace", "1"}, {"scene", "Home"}, {"scene", "Play7"}});
    EXPECT_EQ(again.options.tracePath, kTrace);
    EXPECT_EQ(again.options.scene, "Play7");
}

TEST(UrlOptionsTest, EachBadParameterIsReportedAndLeftOut) {
    struct Case {
        UrlParameter parameter;
        const char* report;
    };
    const Case cases[] = {
        {{"bogus", "1"}, "ignoring the URL parameter 'bogus=1': unknown"},
        {{"Scene", "Home"}, "ignoring the URL parameter 'Scene=Home': unknown"},
        {{"scene", "Nowhere"},
         "ignoring the URL parameter 'scene=Nowhere': --scene: there is no scene"},
        {{"scene", ""}, "ignoring the URL parameter 'scene': --scene"},
        {{"scene", "--headless"}, "ignoring the URL parameter 'scene=--headless': --scene"},
        {{"set", "final"}, "ignoring the URL parameter 'set=final': --set"},
        {{"set", "final=x"}, "ignoring the URL parameter 'set=final=x': --set"},
        {{"set", "--help"}, "ignoring the URL parameter 'set=--help': --set"},
        // A NUL (%00) or another control character is shown, never cuts the report.
        {{"scene", std::string("Play7\0", 6)},
         "ignoring the URL parameter 'scene=Play7\\x00': --scene"},
        {{"set", std::string("final=1\0", 8)},
         "ignoring the URL parameter 'set=final=1\\x00': --set"},
        {{std::string("sce\nne", 6), "Home"},
         "ignoring the URL parameter 'sce\\x0ane=Home': unknown"},
    };
    for (const Case& c : cases) {
        const Outcome out = fromUrl({{"set", "final=3"}, c.parameter, {"scene", "Home"}});
        ASSERT_EQ(out.reports.size(), 1u) << c.report;
        EXPECT_EQ(out.reports[0].rfind(c.report, 0), 0u) << out.reports[0];
        EXPECT_EQ(out.reports[0].find_first_of(std::string("\0\n", 2)), std::string::npos);
        // The rest still applies, and the bad one changed nothing.
        EXPECT_EQ(out.options.scene, "Home") << c.report;
        ASSERT_EQ(out.options.settings.size(), 1u) << c.report;
        EXPECT_EQ(out.options.settings[0].value, 3) << c.report;
        EXPECT_EQ(out.options.mode, Mode::Windowed) << c.report;
    }
}

TEST(UrlOptionsTest, PackedParametersSplitByTheirByteLengths) {
    // "ü" is two bytes; values may hold ':' and digits.
    const auto parameters = splitParameters("5:scene4:Home3:set9:k:\xC3\xBC=12:15:trace0:");
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].key, "scene");
    EXPECT_EQ(parameters[0].value, "Home");
    EXPECT_EQ(parameters[1].value, "k:\xC3\xBC=12:1");
    EXPECT_EQ(parameters[2].key, "trace");
    EXPECT_EQ(parameters[2].value, "");
    // Pieces are taken by their lengths, whatever bytes they hold.
    const char raw[] =
        "5:scene7:Play17\0"
        "3:set7:final=2";
    const std::string packed(raw, sizeof raw - 1);
    const auto withNul = splitParameters(packed);
    ASSERT_EQ(withNul.size(), 2u);
    EXPECT_EQ(withNul[0].value, std::string("Play17\0", 7));
    EXPECT_EQ(withNul[1].value, "final=2");
    // A cut-off text keeps the whole pairs before the cut.
    EXPECT_EQ(splitParameters("5:scene4:Home3:set99:x").size(), 1u);
    EXPECT_TRUE(splitParameters("").empty());
}

}  // namespace
}  // namespace host::web
