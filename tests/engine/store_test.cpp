// The persistent store: round trip, whole-file replacement on every write,
// lines it cannot read (kept), a file it cannot read (left alone), one that
// is no store at all (a FIFO, a device, a folder, a huge file), a folder it
// cannot write, a lock held elsewhere, two games writing one file, and
// temporary files.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/store/file_store.h"
#include "engine/store/store_file.h"
#include "engine/store/store_text.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

class StoreTest : public EngineTest {
protected:
    std::string storeFile() const { return data() + "/store.txt"; }
    std::string fileText() const {
        std::ifstream in(storeFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeStoreFile(const std::string& text) {
        std::filesystem::create_directories(data());
        std::ofstream(storeFile(), std::ios::binary) << text;
    }
    std::set<std::string> filesInData() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(data()))
            names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(StoreTest, ValuesSurviveARestartAndDefaultsFillTheRest) {
    eng().store().setInt("final", 3);
    eng().store().setInt("id", -7);
    eng().store().setInt("final", 2);
    start();  // a new run over the same folder (created by the first write)
    EXPECT_EQ(eng().store().getInt("final", 0), 2);
    EXPECT_EQ(eng().store().getInt("id", 0), -7);
    EXPECT_EQ(eng().store().getInt("missing", 41), 41);
    EXPECT_EQ(fileText(), "final=2\nid=-7\n");
}

TEST_F(StoreTest, EveryWriteReplacesTheWholeFile) {
    eng().store().setInt("a", 1);
    struct stat before {};
    ASSERT_EQ(stat(storeFile().c_str(), &before), 0);
    std::ifstream heldOpen(storeFile());  // a reader holding the old version
    eng().store().setInt("b", 2);
    struct stat after {};
    ASSERT_EQ(stat(storeFile().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "written in place instead of replaced";
    std::string old;
    std::getline(heldOpen, old);
    EXPECT_EQ(old, "a=1");
    EXPECT_EQ(fileText(), "a=1\nb=2\n");
    EXPECT_EQ(filesInData(), std::set<std::string>({"store.txt", "store.txt.lock"}));
}

TEST_F(StoreTest, UnreadableLinesAreSkippedWithAWarning) {
    writeStoreFile(
        "good=5\n"
        "no equals sign\n"
        "=7\n"
        "empty=\n"
        "word=12x\n"
        "spaced= 4\n"
        "tooBig=2147483648\n"
        "tooSmall=-2147483649\n"
        "max=2147483647\n"
        "min=-2147483648\r\n"
        "\n"
        "good=6\n");
    start();
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"good", 6},    {"empty", -1},    {"word", -1},        {"spaced", -1},
                 {"tooBig", -1}, {"tooSmall", -1}, {"max", 2147483647}, {"min", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(eng().store().getInt(c.key, -1), c.expected) << c.key;
    for (int line : {2, 3, 4, 5, 6, 7, 8}) {
        EXPECT_TRUE(logged("line " + std::to_string(line) + " ")) << "line " << line;
    }
    EXPECT_FALSE(logged("line 9 "));
    EXPECT_FALSE(logged("line 11 "));
}

// A newer or older game's lines, or a hand edit, outlive every write: the
// keys come first, sorted, then the lines the store cannot read, unchanged.
TEST_F(StoreTest, LinesItCannotReadAreKeptThroughEveryWrite) {
    writeStoreFile("d=4 \nk=+5\nfinal=1\nm=1e3\n\ngarbage \x01 here\r\nid=2");
    start();
    eng().store().setInt("final", 3);
    eng().store().setInt("new", 7);
    const std::string expected = "final=3\nid=2\nnew=7\nd=4 \nk=+5\nm=1e3\ngarbage \x01 here\r\n";
    EXPECT_EQ(fileText(), expected);
    start();  // and a second run keeps them again
    eng().store().setInt("final", 0);
    EXPECT_EQ(fileText(), "final=0\nid=2\nnew=7\nd=4 \nk=+5\nm=1e3\ngarbage \x01 here\r\n");
    EXPECT_EQ(eng().store().getInt("new", 0), 7);
}

// A warning that quotes the file shows its bytes escaped and cut short:
// a binary file never reaches the terminal raw.
TEST_F(StoreTest, WarningsQuoteTheFileEscapedAndShort) {
    std::string binary = "\x1b[2J\x1b]0;title\x07";
    for (int i = 0; i < 2000; ++i) binary += static_cast<char>(i % 256 == '\n' ? 'x' : i % 256);
    binary += "\n";
    for (int i = 0; i < 40; ++i) binary += "bad line " + std::to_string(i) + "\n";
    writeStoreFile(binary);
    start();
    int lines = 0;
    for (const auto& e : eng().events()) {
        if (e.type != "log") continue;
        ++lines;
        EXPECT_LT(e.name.size(), 300u) << e.name;
        for (unsigned char c : e.name) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
    }
    EXPECT_TRUE(logged("\\x1b[2J"));
    EXPECT_TRUE(logged("and 31 more such lines"));
    EXPECT_EQ(lines, 11);
}

// A file that is there but cannot be read (its permissions) is never
// replaced by one holding only this run's writes. Run in a child process
// that cannot read it (as root, a child that gives up root first).
TEST_F(StoreTest, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string original = "final=2\nid=9\nother=5\n";
    writeStoreFile(original);
    ASSERT_EQ(chmod(data().c_str(), 0777), 0);
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(storeFile().c_str(), 0), 0);
    engine_.reset();
    engine::install(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        engine::Recorder recorder([] { return 0.0; });
        engine::FileStore store(recorder, storeFile());
        store.setInt("final", 1);
        store.setInt("id", 3);
        int warnings = 0;
        for (const auto& e : recorder.events()) warnings += e.type == "log" ? 1 : 0;
        const bool warnedWhy = !recorder.events().empty() &&
                               recorder.events()[0].name.find("cannot read") != std::string::npos;
        _exit(store.getInt("final", 0) == 1 && warnings == 1 && warnedWhy ? 0 : 11);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop root; 11: the store misbehaved";
    chmod(storeFile().c_str(), 0644);
    EXPECT_EQ(fileText(), original);
    start();
}

// Whatever sits where the store should be, the game starts at once, says
// once that it cannot read it, keeps this run's numbers in memory and
// leaves the thing as it was: a FIFO would block an open for reading, a
// link to /dev/zero never ends, and no store of the game is a megabyte.
TEST_F(StoreTest, WhatIsNoStoreIsReportedOnceAndLeftAlone) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        fs::file_type kind;
    };
    const std::string huge(engine::store_file::kMaxBytes + 1, '\n');
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         fs::file_type::fifo},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         fs::file_type::symlink},
        {"a link to a device that is empty",
         [](const std::string& p) { fs::create_symlink("/dev/null", p); }, fs::file_type::symlink},
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         fs::file_type::directory},
        {"a file over 1 MiB", [&](const std::string& p) { std::ofstream(p) << huge; },
         fs::file_type::regular},
    };
    alarm(30);  // a store that blocks fails the test instead of hanging it
    for (const Case& c : cases) {
        engine_.reset();
        fs::remove_all(data());
        fs::create_directories(data());
        c.make(storeFile());
        start();
        eng().store().setInt("final", 2);
        eng().store().setInt("id", 5);
        eng().finishTrace();
        EXPECT_EQ(loggedTimes("cannot read " + storeFile()), 1) << c.what;
        EXPECT_EQ(eventsOf("log"), 1) << c.what;
        EXPECT_EQ(eng().store().getInt("final", 0), 2) << c.what;
        EXPECT_EQ(eng().store().getInt("id", 0), 5) << c.what;
        EXPECT_EQ(fs::symlink_status(storeFile()).type(), c.kind) << c.what;
        if (c.kind == fs::file_type::regular) {
            EXPECT_EQ(fileText(), huge) << c.what;
        }
        if (c.kind == fs::file_type::directory) {
            EXPECT_TRUE(fs::is_empty(storeFile())) << c.what;
        }
    }
    alarm(0);
}

// A store of exactly the limit is still read; an editor's byte-order mark
// at the start is no part of the first key, and is not written back.
TEST_F(StoreTest, TheLargestStoreAndAByteOrderMarkAreRead) {
    std::string full = "final=3\n";
    full += std::string(engine::store_file::kMaxBytes - full.size(), '\n');
    writeStoreFile(full);
    start();
    EXPECT_EQ(eng().store().getInt("final", 0), 3);
    EXPECT_FALSE(logged("store"));

    writeStoreFile(
        "\xEF\xBB\xBF"
        "final=2\nid=4\n");
    start();
    EXPECT_EQ(eng().store().getInt("final", 0), 2);
    EXPECT_FALSE(logged("store"));
    eng().store().setInt("id", 5);
    EXPECT_EQ(fileText(), "final=2\nid=5\n");
}

// Another game (or anything) holding the lock costs a write about a tenth
// of a second, never a frozen game: the value waits in memory, is said
// once, and goes into the file with the next write once the lock is free.
TEST_F(StoreTest, ALockHeldElsewhereDelaysTheWriteAndLosesNothing) {
    eng().store().setInt("final", 1);
    const int holder = open((storeFile() + ".lock").c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const auto started = std::chrono::steady_clock::now();
    eng().store().setInt("final", 2);
    eng().store().setInt("id", 7);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(loggedTimes("cannot write"), 1);
    EXPECT_TRUE(logged("another program holds the lock"));
    EXPECT_EQ(fileText(), "final=1\n");
    EXPECT_EQ(eng().store().getInt("final", 0), 2);

    close(holder);
    eng().store().setInt("other", 3);
    EXPECT_EQ(fileText(), "final=2\nid=7\nother=3\n");
    EXPECT_TRUE(logged("is written again"));
}

// Held until the game ends, the lock gets one more try on leaving: what
// waited is written then, or said to be lost before the trace ends.
TEST_F(StoreTest, OnLeavingWhatWaitsIsWrittenOrSaidLost) {
    for (const bool freedBeforeTheEnd : {true, false}) {
        engine_.reset();
        std::filesystem::remove_all(data());
        start();
        eng().store().setInt("final", 1);
        int holder = open((storeFile() + ".lock").c_str(), O_RDWR);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
        eng().store().setInt("final", 3);
        if (freedBeforeTheEnd) close(holder);
        eng().finishTrace();
        if (!freedBeforeTheEnd) close(holder);
        EXPECT_EQ(fileText(), freedBeforeTheEnd ? "final=3\n" : "final=1\n");
        EXPECT_EQ(logged("are lost"), !freedBeforeTheEnd);
        EXPECT_EQ(eng().events().back().type, "end") << "said before the trace's end";
    }
}

// A lock file this user may not write (left by another user, say) still
// locks, read-only: saving goes on. Run as a user that is not root, which
// permissions bind.
TEST_F(StoreTest, AReadOnlyLockFileStillLocks) {
    eng().store().setInt("final", 1);
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(data().c_str(), 0777), 0);
    ASSERT_EQ(chmod(storeFile().c_str(), 0666), 0);
    ASSERT_EQ(chmod((storeFile() + ".lock").c_str(), 0444), 0);
    engine_.reset();
    engine::install(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        if (open((storeFile() + ".lock").c_str(), O_RDWR) >= 0) _exit(12);
        engine::Recorder recorder([] { return 0.0; });
        engine::FileStore store(recorder, storeFile());
        store.setInt("final", 2);
        _exit(recorder.events().size() == 1 ? 0 : 11);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: could not drop root; 11: the store warned; 12: the lock was writable";
    EXPECT_EQ(fileText(), "final=2\n");
    start();
}

// Two games on one data folder: each write applies only that game's own
// changes to the file as it is then, so neither loses the other's keys.
TEST_F(StoreTest, TwoGamesOnOneFileKeepEachOthersKeys) {
    writeStoreFile("shared=1\n");
    engine::Recorder recorderA([] { return 0.0; });
    engine::Recorder recorderB([] { return 0.0; });
    engine::FileStore a(recorderA, storeFile());
    engine::FileStore b(recorderB, storeFile());
    a.setInt("final", 3);
    b.setInt("id", 12);
    a.setInt("shared", 2);
    b.setInt("other", 5);  // b never changed "shared": a's write of it stays
    EXPECT_EQ(fileText(), "final=3\nid=12\nother=5\nshared=2\n");
    b.setInt("final", 1);  // the later write of one key wins
    a.setInt("id2", 0);
    EXPECT_EQ(fileText(), "final=1\nid=12\nid2=0\nother=5\nshared=2\n");
    EXPECT_TRUE(recorderA.events().size() == 3 && recorderB.events().size() == 3);
}

// A host that keeps the file itself (the browser) merges one writer's
// changes into the text as it is now by the same rules.
TEST(StoreText, AHostsMergeChangesOnlyTheKeysGivenAndKeepsTheRest) {
    EXPECT_EQ(engine::mergedStoreText("final=2\nid=4\n", "final=1\n"), "final=1\nid=4\n");
    EXPECT_EQ(engine::mergedStoreText("", "id=4\nfinal=2\n"), "final=2\nid=4\n");
    EXPECT_EQ(engine::mergedStoreText("id=4\nd=4 \n", "final=-3\n"), "final=-3\nid=4\nd=4 \n");
    EXPECT_EQ(engine::mergedStoreText("id=4\n", ""), "id=4\n");
}

// Temporary files are new files of their own: a link planted under the old
// temporary name is removed, never written through, and what a killed
// writer left is cleaned away at the next write.
TEST_F(StoreTest, TemporaryFilesAreFreshAndLeftoversAreCleaned) {
    namespace fs = std::filesystem;
    fs::create_directories(data());
    const std::string victim = root_ + "/victim.txt";
    std::ofstream(victim) << "precious\n";
    fs::create_symlink(victim, storeFile() + ".tmp");
    std::ofstream(storeFile() + ".tmp.4242.0") << "final=";  // a writer killed half-way
    const std::string unrelated = data() + "/store.txt.tmpnotes";
    std::ofstream(unrelated) << "mine\n";
    eng().store().setInt("final", 2);
    std::ifstream in(victim);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "precious");
    EXPECT_EQ(fileText(), "final=2\n");
    EXPECT_EQ(filesInData(),
              std::set<std::string>({"store.txt", "store.txt.lock", "store.txt.tmpnotes"}));
    EXPECT_FALSE(logged("store"));
}

TEST_F(StoreTest, AnUnwritableFolderWarnsAndTheGamePlaysOn) {
    std::ofstream(root_ + "/blocker") << "a file where the folder should be";
    engine::headless::Options o;
    o.app = kTestApp;
    o.dataDir = root_ + "/blocker/data";
    engine_ = engine::headless::HeadlessEngine::create(o);
    engine::install(engine_.get());
    // Said once, not at every write: nothing changes from one to the next.
    for (int value : {1, 2, 3}) eng().store().setInt("final", value);
    EXPECT_EQ(eng().store().getInt("final", 0), 3);
    EXPECT_EQ(loggedTimes("cannot write"), 1);
    EXPECT_EQ(eventsOf("store"), 3);
}

TEST_F(StoreTest, KeysThatCannotBeWrittenAsALineAreRefused) {
    for (const std::string key : {"", "a=b", "two\nlines", "cr\r"}) {
        eng().clearEvents();
        eng().store().setInt(key, 5);
        EXPECT_EQ(eng().store().getInt(key, 0), 0);
        EXPECT_TRUE(logged("refusing key"));
        EXPECT_EQ(eventsOf("store"), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
}

TEST_F(StoreTest, WithoutAFolderTheStoreLivesInMemory) {
    engine::headless::Options o;
    o.app = kTestApp;
    engine_ = engine::headless::HeadlessEngine::create(o);
    engine::install(engine_.get());
    eng().store().setInt("id", 9);
    EXPECT_EQ(eng().store().getInt("id", 0), 9);
    EXPECT_FALSE(logged("store"));
}

}  // namespace
}  // namespace engine_tests
