#include "game/menus/customer_selection.h"

#include <string>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "game/customers/customer.h"
#include "game/kit/effects.h"
#include "game/kit/host_messages.h"
#include "game/kit/layout.h"
#include "game/kit/store_keys.h"

namespace game {
namespace {
constexpr engine::Vec2 kChosenPos{320, 698};
constexpr float kChosenScale = 1.8f;
}  // namespace

std::unique_ptr<engine::Scene> Selection1::createScene() {
    return makeScene<Selection1>("Selection1");
}

bool Selection1::build() {
    using namespace engine;
    if (!buildPrologue()) return false;

    background = addSprite(this, "s1_bg.jpg", kScreenCentre, 0);
    titleText = addSprite(this, "s1_text.png", titleTextPos, 0);
    for (const Customer* customer : customers()) {
        const PlacedPicture& button = customer->selection;
        Sprite* picture = addSprite(this, button.picture, button.position, 1);
        picture->run(repeatForever(sequence(scaleTo(0.3, 0.9f), scaleTo(0.3, 1.0f))));
        customerButtons.push_back(picture);
    }
    // Taken before any pulse has run, and kept: the pictures only breathe.
    for (const Sprite* picture : customerButtons) customerRects.push_back(picture->boundingBox());

    buildExitDialog();
    return true;
}

bool Selection1::onTouchBegan(const engine::Touch& touch) {
    for (std::size_t i = 0; i < customerRects.size(); ++i) {
        if (customerRects[i].contains(touch.location) && !customerChosen)
            choose(static_cast<int>(i));
    }
    return true;
}

void Selection1::choose(int index) {
    using namespace engine;
    customerChosen = true;
    playEffect("m_select.mp3");
    chosenCustomer = index;
    Sprite* chosen = customerButtons[index];
    // His pictures are fetched before the others', where they still come.
    if (const Customer* customer = customerNumbered(index + 1))
        arrivals().comingUp(customer->scenes[Activity::wash]);
    chosen->stopAllActions();
    for (Sprite* customer : customerButtons) customer->setVisible(false);
    chosen->setVisible(true);
    chosen->run(sequence(call([chosen] { chosen->setScale(kChosenScale); }),
                         moveTo(1.0, kChosenPos), delay(1.0), call([this] { handOver(); })));
}

void Selection1::handOver() {
    // Stored first: every scene of the customer reads it when it is built.
    engine::store().setInt(kFinalKey, chosenCustomer);
    privateMessage("showSlot2");
    const Customer* chosen = customerNumbered(chosenCustomer + 1);
    if (chosen == nullptr) return;
    stopAllRecursive();
    // Where his pictures have not all come yet, he breathes until they have.
    handOverTo(chosen->scenes[Activity::wash], kHandOverFade,
               {.at = customerButtons[chosenCustomer], .pulse = true});
}

}  // namespace game
