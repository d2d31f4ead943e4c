// The persistent store: round trip, whole-file replacement on every write,
// lines it cannot read, and a folder it cannot write.

#include <sys/stat.h>

#include <fstream>
#include <sstream>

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
        std::ofstream(storeFile()) << text;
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
    EXPECT_FALSE(std::filesystem::exists(storeFile() + ".tmp"));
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

TEST_F(StoreTest, AnUnwritableFolderWarnsAndTheGamePlaysOn) {
    std::ofstream(root_ + "/blocker") << "a file where the folder should be";
    engine::headless::Options o;
    o.dataDir = root_ + "/blocker/data";
    engine_ = engine::headless::HeadlessEngine::create(o);
    engine::install(engine_.get());
    eng().store().setInt("final", 1);
    EXPECT_EQ(eng().store().getInt("final", 0), 1);
    EXPECT_TRUE(logged("cannot write"));
    EXPECT_EQ(eventsOf("store"), 1);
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
    engine_ = engine::headless::HeadlessEngine::create(o);
    engine::install(engine_.get());
    eng().store().setInt("id", 9);
    EXPECT_EQ(eng().store().getInt("id", 0), 9);
    EXPECT_FALSE(logged("store"));
}

}  // namespace
}  // namespace engine_tests
