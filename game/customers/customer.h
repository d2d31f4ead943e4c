#pragma once
// One customer, one row: his four scenes, his face (written once, with the
// few places a family shows it otherwise), his beard set and what each
// family does differently for him. The selection, the activity scenes, the
// final picture, the road, the monkey and the benchmark all read him here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/kit/activity_scene.h"
#include "game/scenes/dry/dry_scene.h"
#include "game/scenes/shave/shave_scene.h"
#include "game/scenes/style/style_scene.h"
#include "game/scenes/wash/wash_scene.h"

namespace game {

// His four activities, in the order he goes through them.
enum Activity : std::size_t { wash, dry, shave, style };
inline constexpr std::size_t kActivities = 4;

// The scene every customer's last activity leads to.
inline constexpr const char* kFinalScene = "Play17";

// The beards his style scene offers and the final picture shows: prefix +
// number + ".png", numbers 1..count.
struct BeardSet {
    const char* prefix;
    int count;
};

// How the final picture shows him, finished: shaved, no beard of his own.
struct FinalPictures {
    const char* customer;
    const char* eyesOpen;
    const char* eyesClosed;
    const char* eyebrows;
    bool showsLips;  // the final picture's lips layer lies over him
};

struct Customer {
    std::array<const char*, kActivities> scenes;  // by Activity, e.g. "Play5" for wash
    PlacedPicture selection;                      // his button on the customer selection
    FacePictures face;  // as each of his scenes shows it, but where a family's quirks say
    const char* head;   // the beard layer of his wash and dry scenes, where the head is taken
    BeardSet beards;
    FinalPictures finalPicture;
    WashVariant wash;
    DryVariant dry;
    ShaveVariant shave;
    StyleVariant style;
};

// What his scene of `activity` does otherwise than the family's others.
inline const SceneQuirks& quirksOf(const Customer& customer, Activity activity) {
    const SceneQuirks* quirks[kActivities] = {&customer.wash.quirks, &customer.dry.quirks,
                                              &customer.shave.quirks, &customer.style.quirks};
    return *quirks[activity];
}

// The game's customers, in the order the selection offers them: the one list
// a new customer joins.
std::span<const Customer* const> gameCustomers();

// The customers of the road in use (see game/road/): the game's, unless a
// test plays another road. "final" is an index into them, and a scene's
// customer number that index + 1.
const std::vector<const Customer*>& customers();
void useCustomers(std::vector<const Customer*> list);

// The customer numbered `number` (1 for the first); nullptr for no customer.
const Customer* customerNumbered(std::int64_t number);

// Whose scene one of the customers' is, and for which of his activities.
struct WhoseScene {
    const Customer* customer = nullptr;  // nullptr: no customer's scene
    int index = -1;                      // what "final" holds for him
    Activity activity = wash;
};
WhoseScene whoseScene(const std::string& scene);
// The index of the customer whose scene it is; -1 for every other scene.
inline int customerOfScene(const std::string& scene) { return whoseScene(scene).index; }

}  // namespace game
