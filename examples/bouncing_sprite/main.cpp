// A ball bouncing across a floor, driven by one timed action chain: it
// falls, squashes and blushes as it lands, counts the bounce, rises again
// and drifts to the next spot, for ever. Nothing here is written frame by
// frame: the chain's steps carry their own timing.

#include <memory>
#include <string>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "examples/support/example_main.h"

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

}  // namespace

int main(int argc, char** argv) {
    examples::Example example;
    example.app = {"Bouncing Sprite", kSize};
    example.makePictures = makePictures;
    example.firstScene = firstScene;
    example.summary = [] {
        return std::to_string(bounces) + " bounces, the ball at " +
               std::to_string(static_cast<int>(ball->position().x)) + " " +
               std::to_string(static_cast<int>(ball->position().y));
    };
    return examples::runExample(example, argc, argv);
}
