// Two scenes handed over with a fade: a day sky and a night sky, each with a
// button that asks the director to replace the running scene with the other
// one over a second. The old scene goes to black over the first half while
// its sun or moon carries on rising, the new one comes out of black over the
// second half, and no touch is taken meanwhile. The back key ends it.
//
//   example-scene-fade                              in a window
//   example-scene-fade --headless 240 [--shot FILE.png]   a finger presses
//                       the button, again during the fade, and once more after

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/actions.h"
#include "engine/app_info.h"
#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_engine.h"
#include "engine/sprite.h"
#include "examples/support/pictures.h"
#include "examples/support/run_options.h"

namespace {

using namespace engine;

constexpr Vec2 kSize{480, 800};
constexpr Vec2 kButton{400, 90};
constexpr double kFadeSeconds = 1.0;

// One scene of the two, as data: the same code builds both.
struct Sky {
    const char* name;        // the scene's name, as the engine's records call it
    const char* background;  // stretched over the whole area
    const char* body;        // the sun or the moon
    Vec2 rise[2];            // where the body rises from and to
    const char* next;        // the scene the button hands over to
};
constexpr std::array<Sky, 2> kSkies{{
    {"Day", "day.png", "sun.png", {{110, 300}, {330, 620}}, "Night"},
    {"Night", "night.png", "moon.png", {{370, 300}, {150, 640}}, "Day"},
}};

const Sky& skyNamed(std::string_view name) {
    for (const Sky& sky : kSkies) {
        if (name == sky.name) return sky;
    }
    return kSkies.front();
}

void makePictures(const std::string& folder) {
    using examples::disc;
    using examples::rgba;
    examples::writePicture(folder + "/day.png", 4, 4, [](int, int) { return rgba(150, 205, 250); });
    examples::writePicture(folder + "/night.png", 4, 4, [](int, int) { return rgba(20, 30, 70); });
    examples::writePicture(folder + "/sun.png", 120, 120,
                           [](int x, int y) { return disc(x, y, 60, 60, 58, rgba(255, 205, 60)); });
    examples::writePicture(folder + "/moon.png", 100, 100, [](int x, int y) {
        // A crescent: the disc less one a little to its right.
        if (disc(x, y, 68, 42, 40, 1) != 0) return rgba(0, 0, 0, 0);
        return disc(x, y, 50, 50, 48, rgba(235, 235, 215));
    });
    for (const auto& [file, shade] : {std::pair{"button.png", 255}, {"button_down.png", 190}}) {
        const uint8_t s = static_cast<uint8_t>(shade);
        examples::writePicture(folder + "/" + file, 120, 120, [s](int x, int y) {
            // An arrow pointing on, on a round button.
            const bool arrow = x >= 44 && x < 88 && std::abs(y - 60) * 44 < (88 - x) * 34;
            if (arrow) return rgba(s, s, s);
            return disc(x, y, 60, 60, 58, rgba(s, s * 120 / 255, s * 40 / 255));
        });
    }
}

std::unique_ptr<Scene> skyScene(const Sky& sky) {
    auto scene = std::make_unique<Scene>(sky.name);
    Sprite* background = scene->addChild(Sprite::create(sky.background));
    background->setPosition(kSize.x / 2, kSize.y / 2);
    background->setScale(kSize.x / 4, kSize.y / 4);
    Sprite* body = scene->addChild(Sprite::create(sky.body), 1);
    body->setPosition(sky.rise[0]);
    body->run(moveTo(4.0, sky.rise[1]));

    // The button hands over; the director takes the new scene as a whole
    // and lets the old one go at the end of the fade, with all it holds.
    Menu* menu = scene->addChild(Menu::create(), 2);
    Button* next = menu->addButton(Button::create("button.png", "button_down.png", [&sky](Node*) {
        director().replace(skyScene(skyNamed(sky.next)), kFadeSeconds);
    }));
    next->setPosition(kButton);
    scene->addKeyListener([](Key key) {
        if (key == Key::Back) director().end();
    });
    return scene;
}

// What the engine asks of the game when the host starts it and sends it
// to the background and back.
class FadeApp final : public Application {
public:
    bool onLaunched() override {
        get().setFrameStatsVisible(false);
        director().run(skyScene(kSkies.front()));
        return true;
    }
    void onBackground() override { get().stopLoop(); }
    void onForeground() override { get().startLoop(); }
};

// The headless run's finger presses the button at these frames: at once,
// again while the fade runs (no input reaches a scene then, so nothing
// happens), and once the night has come.
constexpr int kPresses[] = {1, 30, 90};

void play(headless::HeadlessEngine& eng, int frames) {
    const auto framesTo = [&eng](int frame) {
        eng.frames(frame - static_cast<int>(eng.frameCount()));
    };
    for (int at : kPresses) {
        if (at >= frames) break;
        framesTo(at);
        eng.touchDown(kButton);
        eng.frame();
        eng.touchUp(kButton);
    }
    framesTo(frames);
}

// The scenes the director ran, in order, as its records tell them.
std::string scenesShown(const headless::HeadlessEngine& eng) {
    std::string text = "scenes";
    for (const headless::Event& e : eng.events()) {
        if (e.type != "scene") continue;
        text += text.size() > 6 ? " > " : " ";
        text += e.name;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const examples::RunOptions run = examples::parseRunOptions(argc, argv);
    if (!run.ok) return examples::usage(argv[0]);
    const AppInfo info{"Scene Fade", kSize};
    const examples::PictureFolder pictures(info.fileStem());
    makePictures(pictures.path());
    FadeApp app;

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
    play(*eng, run.frames);
    const bool shot = run.shot.empty() || eng->shot(run.shot);
    std::printf("%s: %lld frames, %s\n", info.name.c_str(),
                static_cast<long long>(eng->frameCount()), scenesShown(*eng).c_str());
    eng.reset();
    install(nullptr);
    return shot ? 0 : 1;
}
