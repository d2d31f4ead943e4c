/*
 * Gives each test case its own engine over its own temporary store folder, then takes both away
 * again. The gesture helpers build whole touches out of single touch calls and frames. The lookups
 * read the engine's event record or the running scene's nodes. All of them go through the one
 * engine held here, so they work only between setting up and tearing down.
 */
#include "support/headless_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/scene_graph/draw_order.h"
#include "game/shell/game_application.h"

namespace testing_support {

std::string assetsDir() { return BARBERSHOP_TEST_ASSETS; }

void HeadlessTest::SetUp() {
    // mkdtemp needs the six trailing X's and overwrites them in place, so the path is kept in a
    // string it can write to.
    std::string folder =
        (std::filesystem::temp_directory_path() / "barbershop-test-XXXXXX").string();
    // A failure here leaves SetUp at once, with no engine made and dataDir_ still empty. That is
    // why TearDown checks dataDir_ before removing a folder.
    ASSERT_NE(mkdtemp(folder.data()), nullptr) << "cannot make a temporary folder";
    dataDir_ = folder;
    engine::headless::Options options;
    options.app = game::appInfo();
    options.assetsDir = assetsDir();
    options.dataDir = dataDir_;
    options.arrivals = arrivals;
    options.onFileOpened = onFileOpened;
    engine_ = engine::headless::HeadlessEngine::create(options);
    engine::install(engine_.get());
}

void HeadlessTest::TearDown() {
    // The engine goes while still installed: scenes being released may
    // still reach it.
    engine_.reset();
    engine::install(nullptr);
    std::error_code ignored;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
}

void HeadlessTest::runScene(std::unique_ptr<engine::Scene> scene) {
    engine_->director().run(std::move(scene));
}

engine::Scene* HeadlessTest::running() const { return engine_->director().runningScene(); }

void HeadlessTest::tap(float x, float y) {
    down(x, y);
    frames(1);
    up(x, y);
}

void HeadlessTest::drag(float x1, float y1, float x2, float y2, int moves) {
    down(x1, y1);
    for (int i = 1; i <= moves; ++i) {
        frames(1);
        // The last step has k = 1. Four moves from x 0 to 100 touch 25, 50, 75 and 100, each after
        // its own frame; with no moves the finger goes down, waits a frame and lifts at the end
        // point.
        const float k = static_cast<float>(i) / static_cast<float>(moves);
        move(x1 + (x2 - x1) * k, y1 + (y2 - y1) * k);
    }
    frames(1);
    up(x2, y2);
}

namespace {
std::vector<std::string> namesOf(const std::vector<engine::CoreEvent>& events,
                                 const std::string& type) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.type == type) out.push_back(e.name);
    }
    return out;
}
}  // namespace

std::vector<std::string> HeadlessTest::effectsPlayed() const {
    return namesOf(engine_->events(), "effect");
}
std::vector<std::string> HeadlessTest::hostMessages() const {
    return namesOf(engine_->events(), "host");
}
std::vector<std::string> HeadlessTest::sceneNames() const {
    return namesOf(engine_->events(), "scene");
}
std::vector<std::string> HeadlessTest::logLines() const {
    return namesOf(engine_->events(), "log");
}

int HeadlessTest::countEvents(const std::string& type, const std::string& name) const {
    int n = 0;
    for (const auto& e : engine_->events()) {
        // An empty name counts every event of the type.
        if (e.type == type && (name.empty() || e.name == name)) ++n;
    }
    return n;
}

std::vector<engine::Node*> HeadlessTest::allByPicture(const std::string& picture) const {
    std::vector<engine::Node*> out;
    if (!running()) return out;
    for (engine::Node* n : engine::nodesInDrawOrder(*running())) {
        if (n->picture() == picture) out.push_back(n);
    }
    return out;
}

engine::Node* HeadlessTest::findByPicture(const std::string& picture) const {
    auto all = allByPicture(picture);
    return all.empty() ? nullptr : all.front();
}

}  // namespace testing_support
