#pragma once
// One customer, one row: his four scenes, his face (written once, with the
// few places a family shows it otherwise), his beard set and what each
// family does differently for him. The selection, the activity scenes, the
// final picture, the road, the monkey and the benchmark all read him here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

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

// The customers in the order the selection offers them ("final" is the
// index, the scenes' customer number the index + 1).
inline constexpr std::size_t kCustomerCount = 4;
extern const std::array<const Customer*, kCustomerCount> kCustomers;

// The customer numbered `number` (1 for the first); nullptr for no customer.
const Customer* customerNumbered(std::int64_t number);
// The index (0 for the first) of the customer one of whose scenes is
// `scene`; -1 for a scene that is no customer's.
int customerIndexOf(const std::string& scene);

}  // namespace game
