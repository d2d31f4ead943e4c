#include "walk.h"

#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"
#include "tools/playing/touch_points.h"

namespace bench {

namespace {

// When the script did not finish a task (the scenes are still growing),
// the next button is shown by hand so the road goes on.
void showNextIfHidden(Session& s, const std::string& scene, std::vector<std::string>& notes) {
    engine::Scene* running = s.eng().director().runningScene();
    game::PlayScene* layer = nullptr;
    if (running && !running->children().empty())
        layer = dynamic_cast<game::PlayScene*>(running->children().front().get());
    if (layer && layer->nextButton && !layer->nextButton->isVisible()) {
        notes.push_back("the script did not finish " + scene +
                        "'s task: its next button was shown by the benchmark");
        layer->nextButton->setVisible(true);
    }
}

}  // namespace

std::string walkRoad(Session& s, const game::Customer& who, const RoadSteps& steps,
                     std::vector<std::string>& notes) {
    auto& e = s.eng();
    auto playScript = [&](const Script& script) {
        play(script,
             Player{steps.frame, [&](engine::Vec2 p) { steps.input([&] { e.touchDown(p); }); },
                    [&](engine::Vec2 p) { steps.input([&] { e.touchMove(p); }); },
                    [&](engine::Vec2 p) { steps.input([&] { e.touchUp(p); }); },
                    steps.celebrations});
    };
    s.setStore(game::kFinalKey, 0);
    // As the game starts: the splash, which hands over to the home scene.
    steps.input([&] { e.director().run(game::createSceneNamed("SplashScene")); });
    if (steps.started) steps.started();
    playScript({waitFor(2.5), waitFor(2.5), tapAt(playing::kPlayButton),  // play
                waitFor(1.2), tapAt(who.selection.position),              // the customer
                waitFor(3.2)});
    std::string road = "SplashScene > Home > Selection1";
    for (const char* scene : who.scenes) {
        playScript(finishingScript(activityOf(scene)));
        showNextIfHidden(s, scene, notes);
        playScript({tapAt(playing::kNextButton)});
        playScript({waitFor(1.2)});
        road += std::string(" > ") + scene;
    }
    playScript({waitFor(3.0)});
    return road + " > " + game::kFinalScene;
}

}  // namespace bench
