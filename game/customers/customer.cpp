/*
 * Gathers the four customer rows, each defined in its own file, into one table and looks them up
 * by number or by scene name.
 */
#include "game/customers/customer.h"

namespace game {

extern const Customer kFirstCustomer;
extern const Customer kSecondCustomer;
extern const Customer kThirdCustomer;
extern const Customer kFourthCustomer;

const std::array<const Customer*, kCustomerCount> kCustomers{
    &kFirstCustomer, &kSecondCustomer, &kThirdCustomer, &kFourthCustomer};

const Customer* customerNumbered(std::int64_t number) {
    // Numbers start at 1, so 0 and 5 both give nullptr, while 4 reads index 3.
    if (number < 1 || number > static_cast<std::int64_t>(kCustomers.size())) return nullptr;
    return kCustomers[static_cast<std::size_t>(number - 1)];
}

int customerIndexOf(const std::string& scene) {
    for (std::size_t i = 0; i < kCustomers.size(); ++i) {
        for (const char* name : kCustomers[i]->scenes) {
            if (scene == name) return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace game
