// Where the desktop program keeps the store, and when two paths name one
// file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/desktop/paths.h"

namespace {

namespace fs = std::filesystem;

// $XDG_DATA_HOME when it is an absolute path (the XDG rules ignore any
// other value), else ~/.local/share; nothing without a home.
TEST(DataFolder, TheXdgFolderWhenAbsoluteElseTheHomesShare) {
    // A null environment stands for an unset variable and is kept apart from "", which is set but
    // empty; both must fall back to the home. An empty home stands for having none.
    struct Case {
        const char* environment;
        const char* home;
        const char* expected;
    };
    for (Case c : {
             // An absolute environment folder needs no home, so the row with "/srv/data" and an
             // empty home still gets a path. "~/data" counts as relative, because it does not
             // start with a slash.
             Case{"/srv/data", "/home/kid", "/srv/data/barbershop"},
             Case{nullptr, "/home/kid", "/home/kid/.local/share/barbershop"},
             Case{"", "/home/kid", "/home/kid/.local/share/barbershop"},
             Case{"relative/data", "/home/kid", "/home/kid/.local/share/barbershop"},
             Case{"~/data", "/home/kid", "/home/kid/.local/share/barbershop"},
             Case{"/srv/data", "", "/srv/data/barbershop"},
             Case{"relative", "", ""},
         }) {
        EXPECT_EQ(host::dataFolder(c.environment, c.home, "barbershop"), c.expected)
            << (c.environment ? c.environment : "(unset)") << " / " << c.home;
    }
}

// However a path is spelled, and whether or not the file is there yet.
TEST(SameFile, EverySpellingOfOnePathIsOneFile) {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array, and
    // root can be taken from it only after the call.
    char pattern[] = "/tmp/barbershop-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "d");
    // A relative link target is resolved from the folder that holds the link, so "d" here means
    // root/d, not a folder under the working directory.
    fs::create_directory_symlink("d", root / "link");
    fs::create_symlink("d/store.txt", root / "to-store");
    // later.txt is never created, so this link dangles on purpose: the rows that expect later must
    // match without a file to look up.
    fs::create_symlink(root / "d" / "later.txt", root / "to-later");
    std::ofstream(root / "d" / "store.txt") << "final=1\n";
    fs::create_hard_link(root / "d" / "store.txt", root / "hard");
    const std::string store = (root / "d" / "store.txt").string();
    const std::string later = (root / "d" / "later.txt").string();
    struct Case {
        std::string path;
        const std::string& file;
        bool same;
    };
    const std::string r = root.string();
    for (const Case& c : {
             Case{r + "/d/store.txt", store, true},
             Case{r + "//d///store.txt", store, true},
             Case{r + "/d/./../d/store.txt", store, true},
             Case{r + "/link/store.txt", store, true},
             Case{r + "/to-store", store, true},
             Case{r + "/hard", store, true},
             Case{r + "/d/later.txt", later, true},
             Case{r + "/link/later.txt", later, true},
             Case{r + "/to-later", later, true},
             Case{r + "/d/store.txt.lock", store, false},
             Case{r + "/store.txt", store, false},
             Case{r + "/d/later.txt", store, false},
         }) {
        EXPECT_EQ(host::sameFile(c.path, c.file), c.same) << c.path << " / " << c.file;
    }
    fs::remove_all(root);
}

}  // namespace
