#pragma once
// The road a player takes: the splash, home, the customer selection, the
// chosen customer's four activities in his order, the final picture, and
// from there the selection again. It is written once, here, from the rows
// of the customers; the game hands it to the kit as its scene map.

#include <vector>

#include "game/customers/customer.h"
#include "game/kit/scene_map.h"

namespace game {

// Every scene of the road through `customers`, in the order a player meets
// them, each with where its next button leads. A customer's scene is his
// activity's family over his row, named as his row names it.
std::vector<SceneEntry> road(const std::vector<const Customer*>& customers);

// Makes the road through `customers` the kit's scene map and them the
// customers in use; called once before the first scene.
void useTheRoad(std::vector<const Customer*> customers);
// The same through the game's customers.
void useTheRoad();

}  // namespace game
