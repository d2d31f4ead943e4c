// A ball bouncing across a floor, driven by one timed action chain: it
// falls, squashes and blushes as it lands, counts the bounce, rises again
// and drifts to the next spot, for ever. Nothing here is written frame by
// frame: the chain's steps carry their own timing.
//
//   example-bouncing-sprite                         in a window
//   example-bouncing-sprite --headless 300 [--shot FILE.png]

#include <cstdio>
#include <memory>
#include <string>

#include "engine/actions.h"
#include "engine/app_info.h"
#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_engine.h"
#include "engine/sprite.h"
#include "examples/support/pictures.h"
#include "examples/support/run_options.h"

namespace {

using namespace engine;

constexpr Vec2 kSize{480, 800};
constexpr float kFloor = 140;  // the ball's centre when it touches the floor
constexpr float kTop = 620;
int bounces = 0;
Sprite* ball = nullptr;

void makePictures(const std::string& folder) {
    examples::writePicture(folder + "/ball.png", 96, 96, [](int x, int y) {
        const float dx = x - 47.5f, dy = y - 47.5f;
        const float d2 = dx * dx + dy * dy;
        if (d2 > 48 * 48) return examples::rgba(0, 0, 0, 0);
        const bool shine = (dx + 16) * (dx + 16) + (dy + 16) * (dy + 16) < 12 * 12;
        return shine ? examples::rgba(255, 255, 255) : examples::rgba(70, 150, 235);
    });
    examples::writePicture(folder + "/floor.png", 480, 92, [](int, int y) {
        return y < 6 ? examples::rgba(90, 60, 40) : examples::rgba(200, 170, 120);
    });
    examples::writePicture(folder + "/sky.png", 4, 4,
                           [](int, int) { return examples::rgba(235, 245, 255); });
}

// One bounce from `from` to `to`: down to the floor, a squash with the
// bounce counted, up to the top half way across, and on to the next drop.
Action bounce(float from, float to) {
    const float middle = (from + to) / 2;
    return sequence(moveTo(0.45, {middle, kFloor}), call([] { ++bounces; }),
                    tintTo(0.05, {255, 170, 170}), scaleTo(0.08, 0.85f), scaleTo(0.08, 1.0f),
                    tintTo(0.1, {255, 255, 255}), moveTo(0.45, {to, kTop}));
}

std::unique_ptr<Scene> firstScene() {
    auto scene = std::make_unique<Scene>("Bounce");
    Sprite* sky = scene->addChild(Sprite::create("sky.png"));
    sky->setPosition(kSize.x / 2, kSize.y / 2);
    sky->setScale(kSize.x / 4, kSize.y / 4);
    scene->addChild(Sprite::create("floor.png"))->setPosition(kSize.x / 2, 46);
    ball = scene->addChild(Sprite::create("ball.png"), 1);
    ball->setPosition(80, kTop);
    ball->run(repeatForever(sequence(bounce(80, 400), bounce(400, 80))));
    ball->run(repeatForever(sequence(rotateTo(1.1, 180), rotateTo(1.1, 360), rotateTo(0, 0))));
    return scene;
}

// What the engine asks of the game when the host starts it and sends it
// to the background and back.
class BounceApp final : public Application {
public:
    bool onLaunched() override {
        get().setFrameStatsVisible(false);
        director().run(firstScene());
        return true;
    }
    void onBackground() override { get().stopLoop(); }
    void onForeground() override { get().startLoop(); }
};

}  // namespace

int main(int argc, char** argv) {
    const examples::RunOptions run = examples::parseRunOptions(argc, argv);
    if (!run.ok) return examples::usage(argv[0]);
    const AppInfo info{"Bouncing Sprite", kSize};
    const examples::PictureFolder pictures(info.fileStem());
    makePictures(pictures.path());
    BounceApp app;

    if (!run.headless()) {
        sdl::WindowOptions window;
        window.app = info;
        window.assetsDir = pictures.path();
        window.dataDir = pictures.path();  // it keeps nothing: no per-user folder
        window.onEvent = [](const CoreEvent& e) {
            if (e.type == "log") std::fprintf(stderr, "%s\n", e.name.c_str());
        };
        return sdl::runWindowed(window, app, nullptr);
    }

    headless::Options options;
    options.app = info;
    options.assetsDir = pictures.path();
    auto eng = headless::HeadlessEngine::create(options);
    install(eng.get());
    eng->launch(app);
    eng->frames(run.frames);
    const bool shot = run.shot.empty() || eng->shot(run.shot);
    std::printf("%s: %lld frames, %d bounces, the ball at %d %d\n", info.name.c_str(),
                static_cast<long long>(eng->frameCount()), bounces,
                static_cast<int>(ball->position().x), static_cast<int>(ball->position().y));
    eng.reset();
    install(nullptr);
    return shot ? 0 : 1;
}
