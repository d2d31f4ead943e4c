#include "tools/web_data/record.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/engine.h"
#include "game/customers/customer.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"
#include "game/road/road.h"
#include "host/desktop/replay.h"
#include "host/desktop/script.h"

namespace web_data {
namespace {

// Notes each open against the scene it belongs to: the scene being built
// (the road's factories are wrapped to say so), else the one shown (during
// a fade the one coming in: no input reaches the one going, and what its
// timed actions open its own run alone opens too).
class Notes {
public:
    explicit Notes(Recording& out) : out_(out) {}

    void startRun(std::vector<Visit>* road) {
        road_ = road;
        shown_.reset();
    }

    void opened(const std::string& file) {
        const int customer = engine::store().getInt(game::kFinalKey, 0);
        if (!building_.empty()) {
            out_.opened[{building_, customer}].insert(file);
            return;
        }
        // Before the first scene shows, it is being built.
        if (!shown_) {
            out_.opened[{game::sceneMap().front().name, customer}].insert(file);
            return;
        }
        out_.opened[*shown_].insert(file);
    }

    void event(const engine::CoreEvent& event) {
        if (event.type == "scene") {
            const Visit visit{event.name, engine::store().getInt(game::kFinalKey, 0)};
            shown_ = visit;
            if (road_) road_->push_back(visit);
        } else if (event.type == "music") {
            out_.music.insert(event.name);
        } else if (event.type == "log" && event.name.rfind("cannot ", 0) == 0) {
            out_.problems.push_back(event.name);
        }
    }

    // Once: every factory of the scene map says which scene it builds.
    void wrapSceneMap() {
        if (wrapped_) return;
        wrapped_ = true;
        std::vector<game::SceneEntry> map = game::sceneMap();
        for (game::SceneEntry& entry : map) {
            entry.create = [this, inner = entry.create, name = entry.name] {
                building_ = name;
                auto scene = inner();
                building_.clear();
                return scene;
            };
        }
        game::useSceneMap(std::move(map));
    }

private:
    Recording& out_;
    std::vector<Visit>* road_ = nullptr;
    std::optional<Visit> shown_;
    std::string building_;
    bool wrapped_ = false;
};

void play(Notes& notes, const std::string& assetsDir, const std::string& scene,
          std::vector<host::StoreSetting> settings,
          const std::vector<host::ScriptCommand>& commands) {
    host::CommandLine options;
    options.mode = host::Mode::Headless;
    options.assetsDir = assetsDir;
    // Always named: the application is made once and keeps its first scene.
    options.scene = scene;
    options.settings = std::move(settings);
    host::ReplayWatch watch;
    watch.onFileOpened = [&notes](const std::string& file) { notes.opened(file); };
    watch.onEvent = [&notes](const engine::CoreEvent& event) { notes.event(event); };
    watch.beforeLaunch = [&notes] { notes.wrapSceneMap(); };
    host::runReplay(options, commands, watch);
}

std::vector<host::ScriptCommand> roadScript(const std::string& path) {
    host::ScriptResult script = host::loadScript(path);
    if (!script.ok()) throw std::runtime_error(script.errors.front());
    std::erase_if(script.commands,
                  [](const host::ScriptCommand& c) { return c.kind == host::CommandKind::Shot; });
    return script.commands;
}

// The customers a scene is met with: its own, or every one for a scene
// that shows whichever was chosen (the final picture), or none that matters.
std::vector<int> customersOf(const std::string& scene) {
    if (const int own = game::customerOfScene(scene); own >= 0) return {own};
    if (scene != game::kFinalScene) return {0};
    std::vector<int> all;
    for (std::size_t i = 0; i < game::customers().size(); ++i) all.push_back(static_cast<int>(i));
    return all;
}

}  // namespace

Recording record(const std::string& assetsDir, const std::vector<std::string>& scripts,
                 double sitSeconds) {
    game::useTheRoad();
    Recording out;
    Notes notes(out);
    const std::string start = game::sceneMap().front().name;
    for (const std::string& path : scripts) {
        const auto commands = roadScript(path);
        out.roads.emplace_back();
        notes.startRun(&out.roads.back());
        play(notes, assetsDir, start, {}, commands);
    }
    host::ScriptCommand sit;
    sit.kind = host::CommandKind::Wait;
    sit.seconds = sitSeconds;
    for (const game::SceneEntry& entry : std::vector<game::SceneEntry>(game::sceneMap())) {
        for (int customer : customersOf(entry.name)) {
            notes.startRun(nullptr);
            play(notes, assetsDir, entry.name, {{game::kFinalKey, customer}, {game::kIdKey, 1}},
                 {sit});
        }
    }
    return out;
}

}  // namespace web_data
