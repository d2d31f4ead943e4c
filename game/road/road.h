#pragma once
// The road a player takes: the splash, home, the customer selection, the
// chosen customer's four activities in his order, the final picture, and
// from there the selection again. It is written once, here, from the
// customer table; the game hands it to the kit as its scene map.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/customers/customer.h"
#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"

namespace game {

// The scene of customer number `index` + 1 for one of his activities: the
// family's algorithm over his row.
template <class Family, Activity activity, std::size_t index>
class CustomerScene final : public Family {
public:
    CustomerScene() : Family(*kCustomers[index]) {}
    static std::unique_ptr<engine::Scene> createScene() {
        return makeScene<CustomerScene>(kCustomers[index]->scenes[activity]);
    }
};

// The names the scenes go by.
using Play1 = CustomerScene<WashScene, wash, 0>;
using Play2 = CustomerScene<DryScene, dry, 0>;
using Play3 = CustomerScene<ShaveScene, shave, 0>;
using Play4 = CustomerScene<StyleScene, style, 0>;
using Play5 = CustomerScene<WashScene, wash, 1>;
using Play6 = CustomerScene<DryScene, dry, 1>;
using Play7 = CustomerScene<ShaveScene, shave, 1>;
using Play8 = CustomerScene<StyleScene, style, 1>;
using Play9 = CustomerScene<WashScene, wash, 2>;
using Play10 = CustomerScene<DryScene, dry, 2>;
using Play11 = CustomerScene<ShaveScene, shave, 2>;
using Play12 = CustomerScene<StyleScene, style, 2>;
using Play13 = CustomerScene<WashScene, wash, 3>;
using Play14 = CustomerScene<DryScene, dry, 3>;
using Play15 = CustomerScene<ShaveScene, shave, 3>;
using Play16 = CustomerScene<StyleScene, style, 3>;

// Every scene in the order a player meets them, each with where its next
// button leads.
std::vector<SceneEntry> road();

// Makes the road the kit's scene map; called once before the first scene.
void useTheRoad();

// The customer index (what "final" holds) whose activity scene this is; -1
// for every other scene.
int customerOfScene(const std::string& name);

}  // namespace game
