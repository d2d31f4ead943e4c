/*
 * Generates the scene table from the customer table, pairing each scene name with its factory and
 * the name of its successor. Index sequences expand the customer count at compile time, because
 * each factory belongs to a separate template instance.
 */
#include "game/road/road.h"

#include <utility>

#include "game/menus/home.h"
#include "game/menus/play17.h"
#include "game/menus/selection1.h"
#include "game/shell/splash_scene.h"

namespace game {
namespace {

// One customer's four scenes, each leading to the next and the last to the
// final picture.
template <std::size_t index>
void addCustomer(std::vector<SceneEntry>& road) {
    const Customer& customer = *kCustomers[index];
    // The order must match that of the customer's scene names, as the loop below reads both with
    // the same index.
    const SceneFactory factories[kActivities] = {
        &CustomerScene<WashScene, wash, index>::createScene,
        &CustomerScene<DryScene, dry, index>::createScene,
        &CustomerScene<ShaveScene, shave, index>::createScene,
        &CustomerScene<StyleScene, style, index>::createScene,
    };
    for (std::size_t a = 0; a < kActivities; ++a) {
        // With four activities, 0 to 2 lead to the following scene and 3 to the final one.
        const char* next = a + 1 < kActivities ? customer.scenes[a + 1] : kFinalScene;
        road.push_back({customer.scenes[a], factories[a], next});
    }
}

template <std::size_t... index>
void addCustomers(std::vector<SceneEntry>& road, std::index_sequence<index...>) {
    (addCustomer<index>(road), ...);
}

}  // namespace

std::vector<SceneEntry> road() {
    // The selection's next scene is the chosen customer's first: it hands
    // over itself.
    std::vector<SceneEntry> road{
        {"SplashScene", &SplashScene::createScene, "Home"},
        {"Home", &Home::createScene, "Selection1"},
        {"Selection1", &Selection1::createScene, ""},
    };
    addCustomers(road, std::make_index_sequence<kCustomerCount>());
    road.push_back({kFinalScene, &Play17::createScene, "Selection1"});
    return road;
}

void useTheRoad() { useSceneMap(road()); }

// Compares against the names in the customer table, so the result does not depend on how scenes
// are numbered.
int customerOfScene(const std::string& name) {
    for (std::size_t c = 0; c < kCustomerCount; ++c) {
        for (const char* scene : kCustomers[c]->scenes) {
            if (name == scene) return static_cast<int>(c);
        }
    }
    return -1;
}

}  // namespace game
