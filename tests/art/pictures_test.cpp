// The generated pictures, checked the way the game uses them: every name it
// loads exists, layers fill the screen, pictures swapped on one sprite share
// a size, and what a child must touch is drawn where the game's hit
// rectangles are. The lists come from the same data files the generator
// reads (art/pictures/manifest.txt, and hit_areas.txt through the table the
// game reads).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/picture.h"
#include "game/kit/hit_areas.h"
#include "game/shell/game_application.h"

namespace {

namespace fs = std::filesystem;
using art_test::kAssets;
using art_test::Picture;
using art_test::picture;

const fs::path kSources = fs::path(BARBERSHOP_SOURCE_DIR) / "art" / "pictures";
constexpr int kLayerWidth = 640;
constexpr int kLayerHeight = 1096;

// Lines of a data file with the comments ("# " to the end) taken off.
std::vector<std::vector<std::string>> rows(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i + 1 == line.size() || line[i + 1] == ' ')) {
                line.resize(i);
                break;
            }
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty()) out.push_back(row);
    }
    return out;
}

struct Entry {
    std::string name, group, size, set;
};

std::vector<Entry> manifest() {
    std::vector<Entry> out;
    for (const auto& r : rows(kSources / "manifest.txt"))
        out.push_back({r.at(0), r.at(1), r.at(2), r.at(3)});
    return out;
}

TEST(Pictures, EveryManifestPictureLoadsWithItsSize) {
    for (const Entry& e : manifest()) {
        SCOPED_TRACE(e.name);
        const Picture& p = picture(e.name);
        ASSERT_TRUE(p.ok()) << "missing or unreadable";
        if (e.size == "layer") {
            EXPECT_EQ(p.width(), kLayerWidth);
            EXPECT_EQ(p.height(), kLayerHeight);
        } else if (e.size != "free") {
            EXPECT_EQ(std::to_string(p.width()) + "x" + std::to_string(p.height()), e.size);
        }
    }
}

TEST(Pictures, PicturesSwappedOnOneSpriteShareOneSize) {
    std::map<std::string, std::pair<std::string, std::pair<int, int>>> first;
    for (const Entry& e : manifest()) {
        if (e.set == "-") continue;
        const Picture& p = picture(e.name);
        ASSERT_TRUE(p.ok()) << e.name;
        auto [it, added] = first.try_emplace(e.set, e.name, std::pair{p.width(), p.height()});
        if (!added) {
            EXPECT_EQ(it->second.second, (std::pair{p.width(), p.height()}))
                << e.name << " vs " << it->second.first;
        }
    }
}

// The pictures the game loads by name from its code: they must all be listed.
TEST(Pictures, ManifestNamesEveryPictureTheScenesBuild) {
    std::set<std::string> names;
    for (const Entry& e : manifest()) names.insert(e.name);
    std::vector<std::string> expected = {"Splash.jpg",        "bg.jpg",
                                         "s1_bg.jpg",         "h_bg.png",
                                         "c_board.png",       "c_light.png",
                                         "e_overlay.png",     "e_exitGame.png",
                                         "p9_lips.png",       "p1_after_shave_lips.png",
                                         "particle_drop.png", "icon_64.png"};
    // The window's backdrop beside the game.
    expected.push_back(game::appInfo().backdrop);
    auto series = [&](const std::string& prefix, int from, int to, const std::string& suffix) {
        for (int i = from; i <= to; ++i) expected.push_back(prefix + std::to_string(i) + suffix);
    };
    series("h_more_", 1, 9, ".png");
    series("s1_btn_", 1, 4, ".png");
    series("e_icon_", 1, 4, ".png");
    series("c_water_drop", 1, 4, ".png");
    series("p1_b", 1, 16, ".png");
    series("p5_b", 1, 15, ".png");
    series("p9_b", 1, 16, ".png");
    series("p17_chr_", 1, 4, ".png");
    for (const char* p : {"p1", "p5", "p9", "p13"}) {
        expected.push_back(std::string(p) + "_eyes_open.png");
        expected.push_back(std::string(p) + "_eyes_close.png");
        expected.push_back(std::string(p) + "_beard.png");
    }
    for (const char* b :
         {"h_btn_play", "h_btn_rateUs", "h_btn_soundOn", "h_btn_soundOff", "e_btn_yes", "e_btn_no",
          "c_btn_next", "c_left", "c_right", "p17_replay"}) {
        expected.push_back(std::string(b) + ".png");
        expected.push_back(std::string(b) + "_p.png");
    }
    for (const std::string& name : expected) EXPECT_TRUE(names.count(name)) << name;
}

TEST(Pictures, BackgroundPhotosAreOpaque) {
    for (const Entry& e : manifest()) {
        if (fs::path(e.name).extension() != ".jpg") continue;
        const Picture& p = picture(e.name);
        ASSERT_TRUE(p.ok()) << e.name;
        EXPECT_FALSE(p.hasAlphaChannel()) << e.name;
    }
}

// Overlays lie on the face and must leave the rest of the screen alone.
TEST(Pictures, FaceLayersAreTransparentAtTheScreenCorners) {
    for (const Entry& e : manifest()) {
        if (e.size != "layer" || e.group == "scenes") continue;
        const Picture& p = picture(e.name);
        ASSERT_TRUE(p.ok()) << e.name;
        EXPECT_EQ(p.alpha(2, kLayerHeight - 3), 0) << e.name << " top left";
        EXPECT_EQ(p.alpha(kLayerWidth - 3, kLayerHeight - 3), 0) << e.name << " top right";
    }
}

// The rows as the game reads them: the table the build writes from
// hit_areas.txt, in whole design points.
struct HitArea {
    std::string picture;
    int atX, atY, x0, x1, y0, y1;
};

std::vector<HitArea> hitAreas() {
    std::vector<HitArea> out;
    for (const game::HitArea& a : game::hitAreas())
        out.push_back({a.picture, static_cast<int>(a.atX), static_cast<int>(a.atY),
                       static_cast<int>(a.x0), static_cast<int>(a.x1), static_cast<int>(a.y0),
                       static_cast<int>(a.y1)});
    return out;
}

class HitAreaCoverage : public ::testing::TestWithParam<HitArea> {};

// A design point (x, y) lies on pixel (x - left, y - bottom) of a picture
// whose middle the game puts at (atX, atY).
TEST_P(HitAreaCoverage, RectangleIsDrawnWhereTheGameTestsIt) {
    const HitArea& a = GetParam();
    const Picture& p = picture(a.picture);
    ASSERT_TRUE(p.ok()) << a.picture;
    const int left = a.atX - p.width() / 2, bottom = a.atY - p.height() / 2;
    const int cx = (a.x0 + a.x1) / 2 - left, cy = (a.y0 + a.y1) / 2 - bottom;
    EXPECT_TRUE(p.opaque(cx, cy)) << "the middle of the rectangle is not drawn";
    EXPECT_GE(p.covered(a.x0 - left, a.y0 - bottom, a.x1 - left, a.y1 - bottom), 0.6);
}

std::string areaName(const ::testing::TestParamInfo<HitArea>& info) {
    std::string n = "row" + std::to_string(info.index + 1) + "_" +
                    fs::path(info.param.picture).stem().string() + "_" +
                    std::to_string(info.param.x0) + "_" + std::to_string(info.param.y0);
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(HitAreas, HitAreaCoverage, ::testing::ValuesIn(hitAreas()), areaName);

// Points of tools and the strip that the game's code fixes by number.
TEST(Pictures, ToolsAreDrawnWhereTheGameHoldsThem) {
    struct Point {
        const char* picture;
        int x, y;
        const char* why;
    };
    const Point points[] = {
        {"c_shower.png", 20, 708, "the spray leaves the nozzle here"},
        {"c_shower.png", 44, 740, "the head shows above the screen's edge at home"},
        {"c_dryer.png", 100, 260, "the dryer's body above the screen's edge at home"},
        {"c_trimmer.png", 75, 450, "the cutting head at the top"},
        {"c_trimmer.png", 75, 300, "the body above the screen's edge at home"},
    };
    for (const Point& p : points)
        EXPECT_TRUE(picture(p.picture).opaque(p.x, p.y)) << p.picture << ": " << p.why;
    // The air is a child of the dryer at (170, 368); it has to start near the nozzle.
    const Picture& air = picture("c_dryHair_1.png");
    ASSERT_TRUE(air.ok());
    EXPECT_GT(air.covered(0, 0, air.width() / 2, air.height() / 2), 0.05) << "air near the nozzle";
}

TEST(Pictures, AirFramesDiffer) {
    EXPECT_NE(picture("c_dryHair_1.png").pixels(), picture("c_dryHair_2.png").pixels());
}

// How much of what two styles show in the strip must differ.
constexpr double kUnlikeInStrip = 0.22;

// In the strip a style sits 370 lower, and a tap counts in x 250..390 of
// the picture up to 546 points above its bottom edge: something must be
// drawn there, and no two styles may look the same.
TEST(Pictures, BeardStylesAreDistinctAndShowInTheStrip) {
    std::map<std::string, std::string> seen;
    for (const Entry& e : manifest()) {
        if (e.group != "beard_styles") continue;
        const Picture& p = picture(e.name);
        ASSERT_TRUE(p.ok()) << e.name;
        EXPECT_GT(p.covered(250, 370, 390, 546), 0.03) << e.name << " hardly shows in the strip";
        auto [it, added] = seen.emplace(p.pixels(), e.name);
        EXPECT_TRUE(added) << e.name << " looks exactly like " << it->second;
    }
    EXPECT_FALSE(seen.empty());
}

// What shows of a style in the strip: which pixels of its band are drawn,
// over the width the strip shows between the arrows.
std::vector<bool> stripLook(const Picture& p) {
    std::vector<bool> look;
    for (int y = 370; y < 546; ++y)
        for (int x = 160; x < 480; ++x) look.push_back(p.opaque(x, y));
    return look;
}

// Share of the pixels drawn in either look that only one of them draws.
double unlike(const std::vector<bool>& a, const std::vector<bool>& b) {
    long either = 0, one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        one += a[i] != b[i];
    }
    return either ? static_cast<double>(one) / static_cast<double>(either) : 0;
}

// A child tells the styles of one customer apart by what the strip shows of
// them, and most of a chin piece hangs below it: two styles that differ only
// there would look alike.
TEST(Pictures, BeardStylesOfOneCustomerLookUnlikeInTheStrip) {
    std::map<std::string, std::vector<std::pair<std::string, std::vector<bool>>>> sets;
    for (const Entry& e : manifest()) {
        if (e.group != "beard_styles") continue;
        sets[e.name.substr(0, e.name.find('_'))].emplace_back(e.name, stripLook(picture(e.name)));
    }
    EXPECT_EQ(sets.size(), 3u);
    for (const auto& [set, styles] : sets)
        for (size_t i = 0; i < styles.size(); ++i)
            for (size_t j = i + 1; j < styles.size(); ++j)
                EXPECT_GT(unlike(styles[i].second, styles[j].second), kUnlikeInStrip)
                    << styles[i].first << " and " << styles[j].first << " look alike in the strip";
}

// The open and the closed eyes take turns on one face, so they sit in one place.
TEST(Pictures, OpenAndClosedEyesLineUp) {
    const char* pairs[][2] = {{"p1_eyes_open.png", "p1_eyes_close.png"},
                              {"p5_eyes_open.png", "p5_eyes_close.png"},
                              {"p9_eyes_open.png", "p9_eyes_close.png"},
                              {"p13_eyes_open.png", "p13_eyes_close.png"},
                              {"p17_chr_1_eyes_open.png", "p17_chr_1_eyes_close.png"},
                              {"p17_chr_4_eyes_open.png", "p17_chr_4_eyes_close.png"}};
    auto middle = [](const Picture& p) {
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < p.height(); y += 2)
            for (int x = 0; x < p.width(); x += 2)
                if (p.opaque(x, y)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        return std::pair{n ? sx / n : -1000, n ? sy / n : -1000};
    };
    for (const auto& pair : pairs) {
        const auto open = middle(picture(pair[0])), closed = middle(picture(pair[1]));
        EXPECT_NEAR(open.first, closed.first, 8) << pair[0];
        EXPECT_NEAR(open.second, closed.second, 16) << pair[0];
        EXPECT_GT(open.second, 600) << pair[0] << " eyes above the beard";
    }
}

// Drawing again gives the same bytes: the build is repeatable.
TEST(Pictures, DrawingAgainGivesTheSameBytes) {
    const fs::path tool = kAssets.parent_path() / "tools" / "barbershop_draw";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path out =
        fs::temp_directory_path() / ("barbershop_pictures_again_" + std::to_string(getpid()));
    std::set<std::string> groups;
    for (const Entry& e : manifest()) groups.insert(e.group);
    for (const std::string& g : groups) {
        const std::string command = tool.string() + " --sources " + kSources.string() +
                                    " --group " + g + " --out " + out.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Entry& e : manifest())
        EXPECT_EQ(bytes(out / e.name), bytes(kAssets / e.name)) << e.name;
    fs::remove_all(out);
}

}  // namespace
