// Every scene of the game by name, in the order a player meets them. The
// hand-overs and the --scene option build scenes only through this table.

#include "game/kit/scene_map.h"

#include "game/menus/home.h"
#include "game/menus/play17.h"
#include "game/menus/selection1.h"
#include "game/scenes/dry/dry_scene.h"
#include "game/scenes/shave/shave_scene.h"
#include "game/scenes/style/style_scene.h"
#include "game/scenes/wash/wash_scene.h"
#include "game/shell/splash_scene.h"

namespace game {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<SceneEntry>& sceneMap() {
    static const std::vector<SceneEntry> kScenes{
        {"SplashScene", &SplashScene::createScene},
        {"Home", &Home::createScene},
        {"Selection1", &Selection1::createScene},
        {"Play1", &Play1::createScene},
        {"Play2", &Play2::createScene},
        {"Play3", &Play3::createScene},
        {"Play4", &Play4::createScene},
        {"Play5", &Play5::createScene},
        {"Play6", &Play6::createScene},
        {"Play7", &Play7::createScene},
        {"Play8", &Play8::createScene},
        {"Play9", &Play9::createScene},
        {"Play10", &Play10::createScene},
        {"Play11", &Play11::createScene},
        {"Play12", &Play12::createScene},
        {"Play13", &Play13::createScene},
        {"Play14", &Play14::createScene},
        {"Play15", &Play15::createScene},
        {"Play16", &Play16::createScene},
        {"Play17", &Play17::createScene},
    };
    return kScenes;
}

// Names must match exactly, case included; an unknown one gives null, which the caller has to
// handle.
std::unique_ptr<engine::Scene> createSceneNamed(const std::string& name) {
    for (const SceneEntry& entry : sceneMap()) {
        if (name == entry.name) return entry.create();
    }
    return nullptr;
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& entry : sceneMap()) names.emplace_back(entry.name);
    return names;
}

// Works from the number in the name, so it relies on the scenes being numbered in blocks of four
// per customer.
int customerOfScene(const std::string& name) {
    constexpr int kScenesPerCustomer = 4;
    constexpr int kActivityScenes = 16;
    // Five characters at least, so there is a first digit to look at below.
    if (name.size() < 5 || name.compare(0, 4, "Play") != 0) return -1;
    const std::string digits = name.substr(4);
    // Refuses a leading zero, so "Play07" does not pass for "Play7".
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return -1;
    // Two digits at most keep std::stoi from throwing on a number too large for int.
    if (digits.size() > 2) return -1;
    const int number = std::stoi(digits);
    // Drops Play17, which has the same form of name but belongs to no single customer.
    if (number < 1 || number > kActivityScenes) return -1;
    // Play4 gives 3 / 4 = 0, Play5 gives 4 / 4 = 1 and Play16 gives 15 / 4 = 3.
    return (number - 1) / kScenesPerCustomer;
}

const std::vector<std::string>& assetsEveryRunNeeds() {
    static const std::vector<std::string> files = {"Splash.jpg", "e_overlay.png", "e_btn_yes.png",
                                                   "m_click.mp3"};
    return files;
}

}  // namespace game
