// The tools must be heard while they work. Every play-through script (the
// e2e replays and the screenshots' script) is followed here as the replay
// runner follows it, and the running scene's levels are read after every
// step: an effect that is stopped in the very frame it started is one the
// child never hears, and that may only happen where the move that stops it
// finishes a region (its level lands on its end), which ends the stroke's
// sound on purpose. A move over a region already finished must leave the
// sounds alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless/headless_engine.h"
#include "game/kit/activity_scene.h"
#include "game/kit/scene_frame.h"
#include "game/shell/game_application.h"
#include "host/desktop/replay.h"
#include "host/desktop/script.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> playThroughScripts() {
    std::vector<std::string> paths;
    for (const auto& entry :
         fs::directory_iterator(fs::path(BARBERSHOP_SOURCE_DIR) / "tests/e2e")) {
        if (entry.path().extension() == ".script") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    paths.push_back((fs::path(BARBERSHOP_SOURCE_DIR) / "docs/screenshots/make.script").string());
    return paths;
}

// The start a script names in its `# args:` line (checked by the e2e runner,
// which takes only these two options).
struct Start {
    std::string scene;
    std::vector<std::pair<std::string, int>> settings;
};

Start startOf(const std::string& path) {
    Start start;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# args:", 0) != 0) continue;
        std::istringstream words(line.substr(7));
        std::string option, value;
        while (words >> option >> value) {
            if (option == "--scene") start.scene = value;
            const auto equals = value.find('=');
            if (option == "--set" && equals != std::string::npos)
                start.settings.emplace_back(value.substr(0, equals),
                                            std::stoi(value.substr(equals + 1)));
        }
    }
    return start;
}

std::vector<game::ShownLevel> levelsOf(const engine::Scene* scene) {
    const auto* activity = game::layerOf<const game::ActivityScene>(scene);
    return activity ? activity->inspect().levels : std::vector<game::ShownLevel>{};
}

// Whether a level of `after` moved onto its end (0 or 255) from what
// `before` held; a level stepped past its end and snapped back did not.
bool aRegionFinished(const std::vector<game::ShownLevel>& before,
                     const std::vector<game::ShownLevel>& after) {
    for (std::size_t i = 0; i < after.size(); ++i) {
        const int level = after[i].level;
        if (level != 0 && level != 255) continue;
        if (i >= before.size() || before[i].what != after[i].what || before[i].level != level)
            return true;
    }
    return false;
}

// Watches one script's run, a step at a time.
class SoundWatch {
public:
    explicit SoundWatch(engine::headless::HeadlessEngine& eng) : eng_(eng) {}

    bool step() {
        const std::vector<game::ShownLevel> levels = levelsOf(eng_.director().runningScene());
        const bool finished = aRegionFinished(levels_, levels);
        for (const engine::CoreEvent& e : eng_.events()) {
            if (e.t != frameTime_) {
                frameTime_ = e.t;
                startedThisFrame_.clear();
            }
            if (e.type == "effect") startedThisFrame_.push_back(e.name);
            if (e.type != "effectsStopped") continue;
            if (!finished) {
                for (const std::string& file : startedThisFrame_)
                    wrongCuts_.push_back(file + " at t=" + std::to_string(e.t));
            }
            startedThisFrame_.clear();
        }
        levels_ = levels;
        eng_.clearEvents();
        return !eng_.director().hasEnded();
    }

    const std::vector<std::string>& wrongCuts() const { return wrongCuts_; }

private:
    engine::headless::HeadlessEngine& eng_;
    std::vector<game::ShownLevel> levels_;
    double frameTime_ = -1;
    std::vector<std::string> startedThisFrame_;
    std::vector<std::string> wrongCuts_;
};

class StrokeSounds : public ::testing::TestWithParam<std::string> {};

TEST_P(StrokeSounds, AreCutInTheFrameTheyStartOnlyByAMoveThatFinishesARegion) {
    const host::ScriptResult script = host::loadScript(GetParam());
    ASSERT_TRUE(script.ok()) << script.errors.front();
    const Start start = startOf(GetParam());

    engine::headless::Options options;
    options.app = game::appInfo();
    options.assetsDir = testing_support::assetsDir();
    auto eng = engine::headless::HeadlessEngine::create(options);
    engine::install(eng.get());
    for (const auto& [key, value] : start.settings) eng->store().setInt(key, value);
    game::GameApplication& app = game::nativeStart();
    game::setMusicState(1);
    app.setFirstScene(start.scene);
    eng->launch(app);

    SoundWatch watch(*eng);
    host::ScriptPlayer player(*eng, [&watch] { return watch.step(); });
    if (watch.step()) {
        for (const host::ScriptCommand& command : script.commands) {
            // Shots change nothing the sounds depend on; none is written.
            if (command.kind == host::CommandKind::Shot) continue;
            if (!player.run(command)) break;
        }
    }
    EXPECT_EQ(watch.wrongCuts(), std::vector<std::string>{})
        << "stopped in the frame they started, by no move that finished a region";
    engine::install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(PlayThroughScripts, StrokeSounds,
                         ::testing::ValuesIn(playThroughScripts()), [](const auto& info) {
                             const fs::path path(info.param);
                             return path.parent_path().filename().string() + "_" +
                                    path.stem().string();
                         });

}  // namespace
