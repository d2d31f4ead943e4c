// Three tiles to pick up and move with a finger (or the mouse): a tile
// claims a touch that starts on it, the one on top first, grows a little
// while held, follows the finger and settles back when let go. Each finger
// carries its own tile.
//
//   example-touch-drag                              in a window
//   example-touch-drag --headless 60 [--shot FILE.png]   a finger drags the
//                                                   yellow tile up and right

#include <array>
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

struct Tile {
    const char* file;
    uint32_t colour;
    Vec2 start;
};
constexpr std::array<Tile, 3> kTiles{{
    {"red.png", examples::rgba(230, 80, 80), {140, 560}},
    {"green.png", examples::rgba(80, 190, 110), {330, 430}},
    {"yellow.png", examples::rgba(240, 200, 60), {170, 270}},
}};
Sprite* tiles[kTiles.size()] = {};
int topZ = 1;

void makePictures(const std::string& folder) {
    for (const Tile& t : kTiles) {
        examples::writePicture(folder + "/" + t.file, 120, 120, [&](int x, int y) {
            const bool edge = x < 6 || y < 6 || x >= 114 || y >= 114;
            return edge ? examples::rgba(60, 60, 60) : t.colour;
        });
    }
    examples::writePicture(folder + "/table.png", 4, 4,
                           [](int, int) { return examples::rgba(245, 240, 230); });
}

// A tile listens for itself: touches are offered topmost first, so the tile
// drawn on top of another is asked before it.
void makeDraggable(Sprite* tile) {
    TouchListener listener;
    listener.began = [tile](const Touch& touch) {
        if (!tile->boundingBox().contains(touch.location)) return false;
        tile->setZ(++topZ);
        tile->stopAllActions();
        tile->run(scaleTo(0.1, 1.15f));
        return true;
    };
    listener.moved = [tile](const Touch& touch) {
        const Vec2 p = tile->position();
        tile->setPosition(p.x + touch.location.x - touch.previousLocation.x,
                          p.y + touch.location.y - touch.previousLocation.y);
    };
    listener.ended = [tile](const Touch&) {
        tile->stopAllActions();
        tile->run(sequence(scaleTo(0.08, 0.95f), scaleTo(0.08, 1.0f)));
    };
    listener.cancelled = listener.ended;
    tile->addTouchListener(listener);
}

std::unique_ptr<Scene> firstScene() {
    auto scene = std::make_unique<Scene>("Drag");
    Sprite* table = scene->addChild(Sprite::create("table.png"));
    table->setPosition(kSize.x / 2, kSize.y / 2);
    table->setScale(kSize.x / 4, kSize.y / 4);
    for (std::size_t i = 0; i < kTiles.size(); ++i) {
        tiles[i] = scene->addChild(Sprite::create(kTiles[i].file), 1);
        tiles[i]->setPosition(kTiles[i].start);
        makeDraggable(tiles[i]);
    }
    return scene;
}

// The headless run's finger: picks up the yellow tile and carries it up to
// the top right in small steps, as a real drag would arrive.
void drag(headless::HeadlessEngine& eng) {
    Vec2 at = kTiles[2].start;
    eng.touchDown(at);
    for (int step = 0; step < 20; ++step) {
        at = {at.x + 10, at.y + 20};
        eng.frame();
        eng.touchMove(at);
    }
    eng.frame();
    eng.touchUp(at);
}

// What the engine asks of the game when the host starts it and sends it
// to the background and back.
class DragApp final : public Application {
public:
    bool onLaunched() override {
        get().setFrameStatsVisible(false);
        director().run(firstScene());
        return true;
    }
    void onBackground() override { get().stopLoop(); }
    void onForeground() override { get().startLoop(); }
};

std::string tilePlaces() {
    std::string text = "tiles at";
    for (const Sprite* t : tiles) {
        text += ' ';  // appended piece by piece, as GCC 12's -O3 misreads " " + ...
        text += std::to_string(static_cast<int>(t->position().x));
        text += ',';
        text += std::to_string(static_cast<int>(t->position().y));
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const examples::RunOptions run = examples::parseRunOptions(argc, argv);
    if (!run.ok) return examples::usage(argv[0]);
    const AppInfo info{"Touch Drag", kSize};
    const examples::PictureFolder pictures(info.fileStem());
    makePictures(pictures.path());
    DragApp app;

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
    eng->frame();
    drag(*eng);
    eng->frames(run.frames - static_cast<int>(eng->frameCount()));
    const bool shot = run.shot.empty() || eng->shot(run.shot);
    std::printf("%s: %lld frames, %s\n", info.name.c_str(),
                static_cast<long long>(eng->frameCount()), tilePlaces().c_str());
    eng.reset();
    install(nullptr);
    return shot ? 0 : 1;
}
