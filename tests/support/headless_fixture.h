#pragma once
// The fixture every scene test uses: a fresh headless engine per case,
// loading the real generated assets from the build folder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_engine.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace testing_support {

// The build's generated assets (set by CMake as BARBERSHOP_TEST_ASSETS).
std::string assetsDir();

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::headless::HeadlessEngine& eng() { return *engine_; }

    // Runs `scene` as the first scene (no fade).
    void runScene(std::unique_ptr<engine::Scene> scene);
    engine::Scene* running() const;

    void frames(int n) { engine_->frames(n); }
    void wait(double seconds) { engine_->advance(seconds); }
    void down(float x, float y, int finger = 0) { engine_->touchDown({x, y}, finger); }
    void move(float x, float y, int finger = 0) { engine_->touchMove({x, y}, finger); }
    void up(float x, float y, int finger = 0) { engine_->touchUp({x, y}, finger); }
    void tap(float x, float y);                                    // down, a frame, up
    void drag(float x1, float y1, float x2, float y2, int moves);  // down, moves a frame apart, up
    void backKey() { engine_->key(engine::Key::Back); }

    // Recorded calls since the start of the case (or the last clearEvents).
    std::vector<std::string> effectsPlayed() const;  // file names, in order
    std::vector<std::string> hostMessages() const;
    std::vector<std::string> sceneNames() const;  // scenes run or asked for
    std::vector<std::string> logLines() const;
    int countEvents(const std::string& type, const std::string& name = {}) const;

    // The first node of the running scene (drawing order) showing `picture`;
    // nullptr if none.
    engine::Node* findByPicture(const std::string& picture) const;
    std::vector<engine::Node*> allByPicture(const std::string& picture) const;

    // A fresh store folder per case.
    std::string dataDir() const { return dataDir_; }

    // Set by a derived fixture before SetUp: where the files come from (all
    // here without), and who hears of each file the game opens.
    std::shared_ptr<engine::Arrivals> arrivals;
    std::function<void(const std::string&)> onFileOpened;

private:
    std::unique_ptr<engine::headless::HeadlessEngine> engine_;
    std::string dataDir_;
};

}  // namespace testing_support
