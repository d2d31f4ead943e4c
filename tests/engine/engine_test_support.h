#pragma once
// A headless engine over a private temporary folder, with helpers that
// write the small pictures and files a case needs into its assets folder.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "engine/scene.h"

namespace engine_tests {

// The engine's tests stand in for a game: a portrait area of a phone's shape.
inline const engine::AppInfo kTestApp{"engine tests", {640, 1096}};

// RGBA, alpha in the low byte (the engine's pixel layout).
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kBlue = 0x0000FFFF;
constexpr uint32_t kClear = 0x00000000;

inline std::string makeTempFolder() {
    std::string folder =
        (std::filesystem::temp_directory_path() / "barbershop-engine-XXXXXX").string();
    if (!mkdtemp(folder.data())) return {};
    return folder;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = makeTempFolder();
        ASSERT_FALSE(root_.empty());
        std::filesystem::create_directories(assets());
        start();
    }

    void TearDown() override {
        engine_.reset();
        engine::install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // (Re)creates the engine; `trace` names a trace file in the folder.
    void start(const std::string& trace = {}) {
        engine_.reset();
        engine::headless::Options o;
        o.app = kTestApp;
        o.assetsDir = assets();
        o.dataDir = data();
        if (!trace.empty()) o.tracePath = root_ + "/" + trace;
        engine_ = engine::headless::HeadlessEngine::create(o);
        engine::install(engine_.get());
    }

    engine::headless::HeadlessEngine& eng() { return *engine_; }
    std::string assets() const { return root_ + "/assets"; }
    std::string data() const { return root_ + "/data"; }

    // A picture whose pixel (x, y from the top) is `colour(x, y)`.
    void makePicture(const std::string& name, int w, int h,
                     const std::function<uint32_t(int, int)>& colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = colour(x, y);
        }
        ASSERT_EQ(IMG_SavePNG(s, (assets() + "/" + name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void makeSolid(const std::string& name, int w, int h, uint32_t colour = kRed) {
        makePicture(name, w, h, [colour](int, int) { return colour; });
    }
    void writeAsset(const std::string& name, const std::string& text) {
        std::ofstream(assets() + "/" + name) << text;
    }

    // Runs a fresh empty scene and returns it.
    engine::Scene* runEmpty(const std::string& name = "Test") {
        auto scene = std::make_unique<engine::Scene>(name);
        engine::Scene* raw = scene.get();
        eng().director().run(std::move(scene));
        return raw;
    }

    int eventsOf(const std::string& type) const {
        int n = 0;
        for (const auto& e : engine_->events()) n += e.type == type ? 1 : 0;
        return n;
    }
    bool logged(const std::string& fragment) const {
        for (const auto& e : engine_->events()) {
            if (e.type == "log" && e.name.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    int loggedTimes(const std::string& fragment) const {
        int n = 0;
        for (const auto& e : engine_->events()) {
            n += e.type == "log" && e.name.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::string root_;
    std::unique_ptr<engine::headless::HeadlessEngine> engine_;
};

}  // namespace engine_tests
