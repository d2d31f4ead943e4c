#include "game/road/road.h"

#include <array>
#include <utility>

#include "game/menus/customer_selection.h"
#include "game/menus/final_picture.h"
#include "game/menus/home.h"
#include "game/scenes/dry/dry_scene.h"
#include "game/scenes/shave/shave_scene.h"
#include "game/scenes/style/style_scene.h"
#include "game/scenes/wash/wash_scene.h"
#include "game/shell/splash_scene.h"

namespace game {
namespace {

// The scene of `who` for one of his activities: the family's algorithm over
// his row.
template <class Family, Activity activity>
std::unique_ptr<engine::Scene> familyScene(const Customer& who) {
    return makeScene<Family>(who.scenes[activity], who);
}

using FamilyScene = std::unique_ptr<engine::Scene> (*)(const Customer&);
constexpr std::array<FamilyScene, kActivities> kFamilies{
    &familyScene<WashScene, wash>, &familyScene<DryScene, dry>, &familyScene<ShaveScene, shave>,
    &familyScene<StyleScene, style>};

// One customer's four scenes, each leading to the next and the last to the
// final picture.
void addCustomer(std::vector<SceneEntry>& road, const Customer* who) {
    for (std::size_t a = 0; a < kActivities; ++a) {
        const char* next = a + 1 < kActivities ? who->scenes[a + 1] : kFinalScene;
        road.push_back({who->scenes[a], [who, scene = kFamilies[a]] { return scene(*who); }, next});
    }
}

}  // namespace

std::vector<SceneEntry> road(const std::vector<const Customer*>& customers) {
    // The selection's next scene is the chosen customer's first: it hands
    // over itself.
    std::vector<SceneEntry> road{
        {"SplashScene", &SplashScene::createScene, "Home"},
        {"Home", &Home::createScene, "Selection1"},
        {"Selection1", &Selection1::createScene, ""},
    };
    for (const Customer* who : customers) addCustomer(road, who);
    road.push_back({kFinalScene, &Play17::createScene, "Selection1"});
    return road;
}

void useTheRoad(std::vector<const Customer*> customers) {
    useSceneMap(road(customers));
    useCustomers(std::move(customers));
}

void useTheRoad() {
    const auto ours = gameCustomers();
    useTheRoad({ours.begin(), ours.end()});
}

}  // namespace game
