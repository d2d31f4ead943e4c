// The game as a parent gets it: installed under a prefix with `cmake
// --install`, and packed as a .deb. Both must run from where they land,
// finding their pictures without options, and carry the menu entry and icons.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "processes.h"
#include "run_program.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = fs::path(BARBERSHOP_EXE).parent_path();
const std::string kScript = std::string(BARBERSHOP_E2E_DIR) + "/splash_to_wash.script";
const std::vector<int> kIconSizes = {16, 32, 48, 64, 128, 256};

// The kinds of file the game loads; anything else in build/assets is not
// the game's.
bool isAsset(const fs::path& file) {
    static const std::set<std::string> kinds = {".png", ".jpg", ".mp3", ".plist"};
    return kinds.count(file.extension().string()) > 0;
}

// The value of `key` in a desktop entry or control file ("" when absent).
std::string field(const std::string& text, const std::string& key) {
    for (const std::string& line : linesOf(text)) {
        if (line.rfind(key, 0) == 0 && line.size() > key.size() &&
            (line[key.size()] == '=' || line[key.size()] == ':')) {
            std::string value = line.substr(key.size() + 1);
            return value.substr(std::min(value.find_first_not_of(' '), value.size()));
        }
    }
    return {};
}

// A replay of the road to customer 2's wash scene by `program` with no
// --assets, and its trace.
std::string replayTrace(const std::string& program, const TempDir& work) {
    std::string trace = work.file("trace-" + std::to_string(std::hash<std::string>{}(program)));
    RunResult run =
        runCommand({program, "--headless", "--script", kScript, "--trace", trace}, work.path());
    EXPECT_EQ(run.status, 0) << program << "\n" << run.err;
    EXPECT_EQ(run.err.find("no assets folder"), std::string::npos) << run.err;
    return readFile(trace);
}

// The installed or unpacked tree under `root` (with bin/ and share/) has
// the program, every asset of the build, the menu entry and the icons, and
// the program plays with the assets beside it exactly as the build's does.
void checkTree(const fs::path& root, const TempDir& work) {
    const fs::path program = root / "bin" / "barbershop";
    ASSERT_TRUE(fs::exists(program)) << program;
    for (const auto& entry : fs::directory_iterator(kBuild / "assets")) {
        if (!isAsset(entry.path())) continue;
        fs::path installed = root / "share/barbershop/assets" / entry.path().filename();
        EXPECT_TRUE(fs::exists(installed)) << installed;
    }
    for (int size : kIconSizes) {
        std::string dim = std::to_string(size) + "x" + std::to_string(size);
        fs::path icon = root / "share/icons/hicolor" / dim / "apps/barbershop.png";
        EXPECT_EQ(pngSize(readFile(icon)), (std::pair<int, int>{size, size})) << icon;
    }
    EXPECT_TRUE(fs::exists(root / "share/applications/barbershop.desktop"));

    RunResult version = runCommand({program.string(), "--version"}, work.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "barbershop " BARBERSHOP_VERSION "\n");
    std::string trace = replayTrace(program.string(), work);
    EXPECT_NE(trace.find("\"name\":\"Play5\""), std::string::npos) << trace;
    EXPECT_EQ(trace, replayTrace(BARBERSHOP_EXE, work));
}

TEST(Install, PrefixHasAPlayableGameWithItsMenuEntry) {
    TempDir work;
    const fs::path prefix = work.file("prefix");
    RunResult install =
        runCommand({"cmake", "--install", kBuild.string(), "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    checkTree(prefix, work);

    // The menu entry starts the installed program and shows an installed icon.
    const fs::path entry = prefix / "share/applications/barbershop.desktop";
    const std::string text = readFile(entry);
    struct Key {
        const char* key;
        const char* value;
    };
    for (Key k : {Key{"Type", "Application"}, Key{"Name", "Barbershop"}, Key{"Terminal", "false"},
                  Key{"Categories", "Game;KidsGame;"}}) {
        EXPECT_EQ(field(text, k.key), k.value) << k.key;
    }
    EXPECT_FALSE(field(text, "Comment").empty());
    EXPECT_TRUE(fs::exists(prefix / "bin" / field(text, "Exec"))) << field(text, "Exec");
    EXPECT_TRUE(
        fs::exists(prefix / "share/icons/hicolor/64x64/apps" / (field(text, "Icon") + ".png")))
        << field(text, "Icon");
    if (!onPath("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate (package desktop-file-utils) is not installed";
    }
    RunResult valid = runCommand({"desktop-file-validate", entry.string()});
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    EXPECT_EQ(valid.out + valid.err, "");
}

// The package that `apt install ./barbershop_*.deb` takes: its files unpack
// into a tree that plays, and it names the packages of the libraries the
// program loads, so apt brings them onto a fresh machine.
TEST(Install, DebPackageCarriesTheGameAndNamesItsLibraries) {
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg"}) {
        if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    TempDir work;
    RunResult pack = runCommand({"cpack", "--config", (kBuild / "CPackConfig.cmake").string(), "-G",
                                 "DEB", "-B", work.path()},
                                work.path());
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    const std::string deb =
        work.file("barbershop_" BARBERSHOP_VERSION "_" +
                  linesOf(runCommand({"dpkg", "--print-architecture"}).out).at(0) + ".deb");
    ASSERT_TRUE(fileExists(deb)) << pack.out;

    const std::string contents = runCommand({"dpkg-deb", "-c", deb}).out;
    for (std::string path :
         {"./usr/bin/barbershop", "./usr/share/barbershop/assets/icon_64.png",
          "./usr/share/barbershop/assets/m_bg.mp3", "./usr/share/applications/barbershop.desktop",
          "./usr/share/icons/hicolor/256x256/apps/barbershop.png"}) {
        EXPECT_NE(contents.find(" " + path + "\n"), std::string::npos) << path;
    }

    const std::string control = runCommand({"dpkg-deb", "-f", deb}).out;
    EXPECT_EQ(field(control, "Package"), "barbershop");
    EXPECT_EQ(field(control, "Version"), BARBERSHOP_VERSION);
    EXPECT_EQ(field(control, "Section"), "games");
    EXPECT_FALSE(field(control, "Maintainer").empty());
    EXPECT_FALSE(field(control, "Description").empty());
    const std::string depends = ", " + field(control, "Depends") + ",";
    for (const char* library : {"libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0",
                                "libSDL2_mixer-2.0.so.0", "libpugixml.so.1"}) {
        // "libsdl2-2.0-0:amd64: /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0"
        std::string owner = runCommand({"dpkg", "-S", std::string("*/") + library}).out;
        owner = owner.substr(0, owner.find_first_of(":,"));
        ASSERT_FALSE(owner.empty()) << "no package has " << library;
        bool named = depends.find(", " + owner + " ") != std::string::npos ||
                     depends.find(", " + owner + ",") != std::string::npos;
        EXPECT_TRUE(named) << owner << " is not in Depends:" << depends;
    }

    RunResult unpack = runCommand({"dpkg-deb", "-x", deb, work.file("root")});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    checkTree(work.file("root/usr"), work);
}

}  // namespace
}  // namespace e2e
