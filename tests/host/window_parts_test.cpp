#include <gtest/gtest.h>

#include "engine/sdl/sdl_engine.h"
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
    EXPECT_EQ(engine::sdl::screenshotFileName(t), "barbershop-2025-01-31-090507.png");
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
