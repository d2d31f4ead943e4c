// A phone may kill the game at any moment, in the middle of saving the
// chosen customer. The store file must then still be whole: the old or the
// new version, never empty, cut short or mixed. A helper program writes the
// store in a tight loop and is killed with SIGKILL at many different moments.
// Two games may also write one store at the same time: neither may lose the
// other's keys or see a write fail for good (one put off while the other
// held the lock goes with the next write).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "game/shell/game_application.h"
#include "tests/fuzz/loader_checks.h"
#include "tests/reliability_support/store_writer.h"

namespace {

constexpr int kKills = 200;
constexpr int kLongestDelayMicroseconds = 20000;
constexpr int kReadyTimeoutMilliseconds = 10000;

// The file the store writes when "final" holds `value`: keys in order, one
// line each.
std::string wholeFile(int value) {
    std::string text = std::string(store_writer::kFlippingKey) + "=" + std::to_string(value) + "\n";
    for (const auto& p : store_writer::kPadding)
        text += std::string(p.key) + "=" + std::to_string(p.value) + "\n";
    return text;
}

struct Writer {
    pid_t pid = -1;
    int output = -1;
};

Writer startWriter(const std::string& dir, const std::string& prefix = {}, int writes = 0) {
    const std::string count = std::to_string(writes);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (prefix.empty()) {
            execl(BARBERSHOP_STORE_WRITER, BARBERSHOP_STORE_WRITER, dir.c_str(), nullptr);
        } else {
            execl(BARBERSHOP_STORE_WRITER, BARBERSHOP_STORE_WRITER, dir.c_str(), prefix.c_str(),
                  count.c_str(), nullptr);
        }
        _exit(127);
    }
    close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// Waits for the writer's "ready" line; false when it does not come in time.
bool waitReady(const Writer& w) {
    std::string seen;
    pollfd p{w.output, POLLIN, 0};
    while (seen.find("ready\n") == std::string::npos) {
        if (poll(&p, 1, kReadyTimeoutMilliseconds) <= 0) return false;
        char buffer[64];
        const ssize_t n = read(w.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

void kill(Writer& w) {
    ::kill(w.pid, SIGKILL);
    int status = 0;
    waitpid(w.pid, &status, 0);
    close(w.output);
}

}  // namespace

TEST(KillSafety, StoreFileIsWholeWhateverMomentTheWriterIsKilled) {
    const loader_checks::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string storePath = folder.path() + "/store.txt";
    const std::string first = wholeFile(store_writer::kFirstValue);
    const std::string second = wholeFile(store_writer::kSecondValue);
    bool sawFirst = false, sawSecond = false;

    // The same folder every time: each writer starts from what the last
    // one left, a stray temporary file included.
    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        Writer writer = startWriter(folder.path());
        ASSERT_GT(writer.pid, 0) << "cannot start " << BARBERSHOP_STORE_WRITER;
        const bool ready = waitReady(writer);
        if (ready) {
            // Spread over the writes: 0 to 20 ms, in a scattered order.
            const int delay = (kill_number * 7919) % kLongestDelayMicroseconds;
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        }
        kill(writer);
        ASSERT_TRUE(ready) << "the writer never said it was ready (kill " << kill_number << ")";

        const std::string left = loader_checks::readFile(storePath);
        ASSERT_TRUE(left == first || left == second)
            << "after kill " << kill_number << " the store file holds:\n"
            << left;
        sawFirst = sawFirst || left == first;
        sawSecond = sawSecond || left == second;
    }
    // Both versions were caught, so the kills did land among the writes.
    EXPECT_TRUE(sawFirst && sawSecond);

    // The next write cleans away the temporary file a killed writer left.
    {
        engine::headless::Options options;
        options.app = game::appInfo();
        options.dataDir = folder.path();
        auto eng = engine::headless::HeadlessEngine::create(options);
        engine::install(eng.get());
        eng->store().setInt(store_writer::kFlippingKey, store_writer::kFirstValue);
        engine::install(nullptr);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "store.txt" || name == "store.txt.lock") << name << " left behind";
    }

    // And the engine itself reads what was left without a warning.
    engine::headless::Options options;
    options.app = game::appInfo();
    options.dataDir = folder.path();
    auto eng = engine::headless::HeadlessEngine::create(options);
    engine::install(eng.get());
    const int value = eng->store().getInt(store_writer::kFlippingKey, 0);
    EXPECT_TRUE(value == store_writer::kFirstValue || value == store_writer::kSecondValue);
    for (const auto& e : eng->events()) EXPECT_NE(e.type, "log") << e.name;
    eng.reset();
    engine::install(nullptr);
}

TEST(KillSafety, TwoGamesWritingOneStoreAtOnceKeepEveryKey) {
    constexpr int kWrites = 400;
    constexpr int kRuns = 3;
    for (int run = 0; run < kRuns; ++run) {
        const loader_checks::ScratchFolder folder;
        ASSERT_FALSE(folder.path().empty());
        Writer a = startWriter(folder.path(), "a.", kWrites);
        Writer b = startWriter(folder.path(), "b.", kWrites);
        ASSERT_TRUE(a.pid > 0 && b.pid > 0);
        for (Writer* w : {&a, &b}) {
            int status = -1;
            waitpid(w->pid, &status, 0);
            close(w->output);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a write failed or warned in run " << run << " (its stderr has why)";
        }
        // Every key of both, each with its last value, sorted as the store writes them.
        std::map<std::string, int> expected;
        for (const std::string prefix : {"a.", "b."}) {
            expected[prefix + store_writer::kFlippingKey] = store_writer::flippedValue(kWrites - 1);
            for (const auto& p : store_writer::kPadding) expected[prefix + p.key] = p.value;
        }
        std::string text;
        for (const auto& [key, value] : expected) text += key + "=" + std::to_string(value) + "\n";
        EXPECT_EQ(loader_checks::readFile(folder.path() + "/store.txt"), text) << "run " << run;
    }
}
