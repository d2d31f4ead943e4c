/*
 * Holds the list of customers in use and finds one by number or by scene name. It starts as the
 * game's own four and can be replaced whole; both lookups read the current list at each call.
 */
#include "game/customers/customer.h"

#include <utility>

#include "game/kit/store_keys.h"

namespace game {

// A const at namespace scope is private to its file unless declared extern; these let the list
// link to the rows.
extern const Customer kFirstCustomer;
extern const Customer kSecondCustomer;
extern const Customer kThirdCustomer;
extern const Customer kFourthCustomer;

namespace {

constexpr const Customer* kTheCustomers[] = {&kFirstCustomer, &kSecondCustomer, &kThirdCustomer,
                                             &kFourthCustomer};

std::vector<const Customer*>& inUse() {
    static std::vector<const Customer*> list(std::begin(kTheCustomers), std::end(kTheCustomers));
    return list;
}

}  // namespace

std::span<const Customer* const> gameCustomers() { return kTheCustomers; }

const std::vector<const Customer*>& customers() { return inUse(); }

void useCustomers(std::vector<const Customer*> list) {
    // The size is read before the move below takes the list's contents.
    useCustomerCount(list.size());  // what "final" may name
    inUse() = std::move(list);
}

const Customer* customerNumbered(std::int64_t number) {
    const auto& list = customers();
    // With four customers, 1 gives list[0] and 4 gives list[3]; 0 and 5 give nullptr.
    if (number < 1 || number > static_cast<std::int64_t>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(number - 1)];
}

WhoseScene whoseScene(const std::string& scene) {
    const auto& list = customers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t a = 0; a < kActivities; ++a) {
            if (scene == list[i]->scenes[a]) return {list[i], static_cast<int>(i), Activity(a)};
        }
    }
    return {};
}

}  // namespace game
