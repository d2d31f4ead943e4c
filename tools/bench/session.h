#pragma once
// One engine for the benchmark to drive: headless (fixed 1/60 s clock), with
// an offscreen software SDL renderer at the design size to draw on, the
// slowest real path.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/headless/headless_engine.h"
#include "engine/sdl_drawing/offscreen_target.h"
#include "tools/playing/scripts.h"

namespace bench {

// The scripted player the benchmark plays the scenes with.
using playing::activityOf;
using playing::celebrationsIn;
using playing::finishingScript;
using playing::isCelebration;
using playing::midTaskScript;
using playing::play;
using playing::Player;
using playing::Script;
using playing::tapAt;
using playing::waitFor;

constexpr int kWidth = 640;
constexpr int kHeight = 1096;
constexpr double kScreenPixels = static_cast<double>(kWidth) * kHeight;

inline double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Spread {
    double median = 0;
    double p99 = 0;
    double max = 0;
};
Spread spreadOf(std::vector<double> samples);

// The pictures a scene holds (decoded): each distinct picture once.
struct PictureBytes {
    std::size_t pictures = 0;
    std::size_t held = 0;       // what the engine keeps (trimmed)
    std::size_t untrimmed = 0;  // the same pictures at their full size
};
// Every picture seen, by file name, for totals over many scenes.
using PictureLedger = std::map<std::string, PictureBytes>;
PictureBytes picturesOf(const engine::Node& root, PictureLedger* ledger = nullptr);
PictureBytes totalOf(const PictureLedger& ledger);

inline double ms(double seconds) { return seconds * 1000.0; }

// A full-screen opaque picture, made in memory: the floor's one copy.
engine::Texture opaqueFullScreen();

class Session {
public:
    explicit Session(const std::string& assetsDir);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::headless::HeadlessEngine& eng() { return *engine_; }
    engine::sdl::OffscreenTarget& target() { return *target_; }

    // Draws the current frame (begin, render, present) and returns its
    // seconds; the renderer's counts then hold what it drew.
    double draw();
    // Steps one frame without drawing.
    void step() { engine_->frame(); }

    // Plays a script headless (no drawing).
    void playHeadless(const Script& script);

    // Runs `scene` the way the game does (a one-second fade after the first
    // scene) and steps until the fade is over.
    void handOver(std::unique_ptr<engine::Scene> scene);

    void setStore(const std::string& key, int value) { engine_->store().setInt(key, value); }

private:
    std::unique_ptr<engine::headless::HeadlessEngine> engine_;
    std::unique_ptr<engine::sdl::OffscreenTarget> target_;
    engine::DrawList frame_;
};

// The customer whose road the benchmark plays: the second, whose scenes keep
// moving under their fades, so every frame of his road has work to draw.
const game::Customer& benchCustomer();

// The scene's customer (and beard), as the game would have stored them.
void storeCustomerFor(Session& s, const std::string& scene);
// Whether the game has a scene of that name yet.
bool sceneExists(const std::string& scene);

}  // namespace bench
