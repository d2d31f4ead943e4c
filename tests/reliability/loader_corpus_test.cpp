// Every input the loader fuzzers start from, and every input that ever broke
// a loader (kept in tests/fuzz/corpus/<name>/ once the loader was fixed),
// replayed through the same checks the fuzzers make.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "tests/fuzz/loader_checks.h"

namespace {

namespace fs = std::filesystem;
using Check = std::function<std::string(const std::string& bytes)>;

// A loader's name (its folder in corpus/ and findings/) and a fresh check.
struct Loader {
    const char* name;
    // Called once per replay, so a scratch folder or particle bench is built only when its test
    // runs, not when the table is.
    std::function<Check()> make;
};

const std::vector<Loader>& loaders() {
    static const std::vector<Loader> table{
        {"store_reader",
         [] {
             // std::function needs a copyable callable, so the folder is held by a shared pointer:
             // it lives as long as any copy of the check, and all files of one replay share it.
             auto folder = std::make_shared<loader_checks::ScratchFolder>();
             return [folder](const std::string& bytes) {
                 return loader_checks::storeProblem(bytes, folder->path());
             };
         }},
        {"store_kinds",
         [] {
             auto folder = std::make_shared<loader_checks::ScratchFolder>();
             return [folder](const std::string& bytes) {
                 return loader_checks::storeKindProblem(bytes, folder->path());
             };
         }},
        {"replay_script",
         [] {
             return [](const std::string& bytes) { return loader_checks::scriptProblem(bytes); };
         }},
        {"particle_definition",
         [] {
             auto bench =
                 std::make_shared<loader_checks::ParticleBench>(testing_support::assetsDir());
             return [bench](const std::string& bytes) { return bench->problem(bytes); };
         }},
    };
    return table;
}

std::vector<fs::path> filesIn(const std::string& kind, const std::string& loader) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a missing folder yields an empty list instead of an exception; replay()
    // then fails on it.
    for (const auto& e : fs::directory_iterator(
             fs::path(BARBERSHOP_SOURCE_DIR) / "tests" / "fuzz" / kind / loader, ec)) {
        if (e.is_regular_file()) files.push_back(e.path());
    }
    // Directory order is unspecified; sorting gives every run the same order, which matters
    // because one check sees all the files in turn.
    std::sort(files.begin(), files.end());
    return files;
}

void replay(const std::string& kind, const Loader& loader) {
    const auto files = filesIn(kind, loader.name);
    // Without this a missing or empty folder would pass with nothing checked. ASSERT returns at
    // once, before the check is made.
    ASSERT_FALSE(files.empty()) << "no " << kind << " for " << loader.name;
    const Check check = loader.make();
    // An empty string means no problem. EXPECT goes on after a bad file, so one run names every
    // file that fails.
    for (const fs::path& file : files)
        EXPECT_EQ(check(loader_checks::readFile(file.string())), "") << file;
}

class LoaderCorpus : public ::testing::TestWithParam<Loader> {};

TEST_P(LoaderCorpus, EveryFileLoadsAsTheFuzzerDemands) { replay("corpus", GetParam()); }

// The loader's name ends the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Loaders, LoaderCorpus, ::testing::ValuesIn(loaders()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
