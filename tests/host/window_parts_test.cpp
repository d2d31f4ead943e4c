#include "engine/sdl/window_parts.h"

#include <gtest/gtest.h>

#include "game/shell/game_application.h"
#include "host/desktop/paths.h"

namespace {

using engine::sdl::FingerNumbers;
using engine::sdl::Size;

TEST(WindowSize, LargestWithTheDesignsAspectThatFits) {
    struct Case {
        int width, height;
        Size expected;
    };
    for (Case c :
         {Case{1920, 1016, {593, 1016}}, Case{640, 1096, {640, 1096}}, Case{320, 2000, {320, 548}},
          Case{3840, 2096, {1223, 2096}}, Case{0, 800, {640, 1096}}}) {
        Size got = engine::sdl::fitAspect(c.width, c.height, {640, 1096});
        EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
    }
}

// A --window size larger than the display is made to fit it, keeping its
// shape; one that fits is kept as asked.
TEST(WindowSize, AskedForIsFittedToTheDisplay) {
    struct Case {
        Size wanted;
        int width, height;
        Size expected;
    };
    for (Case c :
         {Case{{480, 822}, 1280, 960, {480, 822}}, Case{{16384, 16384}, 1280, 960, {960, 960}},
          Case{{2000, 500}, 1280, 960, {1280, 320}}, Case{{640, 1096}, 1280, 960, {560, 960}},
          Case{{1280, 960}, 1280, 960, {1280, 960}}, Case{{5000, 5000}, 0, 0, {5000, 5000}}}) {
        Size got = engine::sdl::fitWanted(c.wanted, c.width, c.height);
        EXPECT_EQ(got.width, c.expected.width) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(got.height, c.expected.height) << c.wanted.width << "x" << c.wanted.height;
    }
}

// A window point lands on the design point drawn under it, wherever the
// bars are and however many pixels the output has per window point.
TEST(WindowToDesign, UnderThePointerAndNotClamped) {
    struct Case {
        const char* what;
        float x, y;
        Size window, output;
        engine::Vec2 expected;
    };
    const Size design{640, 1096};
    const Size half{320, 548};
    // 800x600: the design area is 350.36 wide from x = 224.82 (bars left and right).
    const Size wide{800, 600};
    // 640x1296: the design area is 1096 high from y = 100 (bars above and below).
    const Size tall{640, 1296};
    for (Case c : {
             Case{"top left corner", 0, 0, design, design, {0, 1096}},
             Case{"bottom right corner", 640, 1096, design, design, {640, 0}},
             Case{"play button, half size", 232.5f, 424, half, half, {465, 248}},
             Case{"play button, HiDPI", 232.5f, 424, half, design, {465, 248}},
             Case{"left edge of the picture, wide", 224.82f, 300, wide, wide, {0, 548}},
             Case{"in the left bar", 112.41f, 0, wide, wide, {-205.33f, 1096}},
             Case{"in the right bar", 800, 600, wide, wide, {1050.67f, 0}},
             Case{"in the right bar, HiDPI", 400, 300, {400, 300}, wide, {1050.67f, 0}},
             Case{"in the top bar", 320, 50, tall, tall, {320, 1146}},
             Case{"below the picture", 0, 1296, tall, tall, {0, -100}},
             Case{"below the picture, HiDPI", 0, 648, {320, 648}, tall, {0, -100}},
         }) {
        engine::Vec2 got = engine::sdl::windowToDesign(c.x, c.y, c.window, c.output, {640, 1096});
        EXPECT_NEAR(got.x, c.expected.x, 0.05) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 0.05) << c.what;
    }
}

// The mouse is finger 0, so touch fingers start at 1, and a lifted finger's
// number is given to the next finger down.
TEST(FingerNumbers, SmallNumbersFromOneReused) {
    FingerNumbers fingers;
    EXPECT_EQ(fingers.press(1000), 1);
    EXPECT_EQ(fingers.press(77), 2);
    EXPECT_EQ(fingers.press(1000), 1);  // a repeated press keeps its number
    EXPECT_EQ(fingers.find(77), 2);
    EXPECT_EQ(fingers.release(1000), 1);
    EXPECT_EQ(fingers.find(1000), -1);
    EXPECT_EQ(fingers.release(1000), -1);
    EXPECT_EQ(fingers.press(5), 1);
    EXPECT_EQ(fingers.press(6), 3);
    EXPECT_EQ(fingers.all(), (std::vector<int>{2, 1, 3}));
}

TEST(Screenshots, NamedByDateAndTime) {
    std::tm t{};
    t.tm_year = 2025 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(engine::sdl::screenshotFileName(game::appInfo().fileStem(), t),
              "barbershop-2025-01-31-090507.png");
}

// The pictures folder comes from the environment, then user-dirs.dirs (read,
// never run: only a leading $HOME is expanded), then ~/Pictures.
TEST(Screenshots, FolderInTheUsersPictures) {
    struct Case {
        const char* environment;
        const char* userDirs;
        const char* expected;
    };
    const char* dirs = "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    for (Case c : {
             Case{"/data/pics", dirs, "/data/pics/Barbershop"},
             Case{nullptr, dirs, "/home/kid/Bilder/Barbershop"},
             Case{nullptr, "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos/Barbershop"},
             Case{nullptr, "XDG_PICTURES_DIR=\"$(rm -rf ~)\"", "/home/kid/Pictures/Barbershop"},
             Case{nullptr, "XDG_PICTURES_DIR=\"$HOMEX/p\"", "/home/kid/Pictures/Barbershop"},
             Case{nullptr, "XDG_PICTURES_DIR=\"relative\"", "/home/kid/Pictures/Barbershop"},
             Case{"relative", "", "/home/kid/Pictures/Barbershop"},
             Case{"", "", "/home/kid/Pictures/Barbershop"},
             Case{nullptr, "", "/home/kid/Pictures/Barbershop"},
         }) {
        EXPECT_EQ(host::screenshotFolder(c.environment, c.userDirs, "/home/kid"), c.expected)
            << (c.environment ? c.environment : "(unset)") << " / " << c.userDirs;
    }
}

TEST(Assets, BesideTheProgramThenTheShareFolder) {
    EXPECT_EQ(host::defaultAssetFolders("/opt/bb/bin"),
              (std::vector<std::string>{"/opt/bb/bin/assets", "/opt/bb/share/barbershop/assets"}));
}

}  // namespace
