/*
 * Lets the player pick one of four customers by touch. build() lays out the pulsing pictures and
 * records their rectangles, a touch is matched against those, and choose() starts the timed
 * sequence whose last step is handOver(). The index 0 to 3 ties it all together: it selects the
 * picture, the rectangle, the stored value and the wash scene.
 */
#include "game/menus/selection1.h"

#include <string>

#include "engine/actions.h"
#include "engine/engine.h"
#include "game/kit/host_messages.h"
#include "game/kit/store_keys.h"

namespace game {
namespace {
// Customer index i washes first in this scene.
constexpr std::array<const char*, 4> kWashScenes{"Play1", "Play5", "Play9", "Play13"};
constexpr engine::Vec2 kChosenPos{320, 698};
constexpr float kChosenScale = 1.8f;
}  // namespace

std::unique_ptr<engine::Scene> Selection1::createScene() {
    return makeScene<Selection1>("Selection1");
}

bool Selection1::build() {
    using namespace engine;
    if (!buildPrologue()) return false;

    auto bg = Sprite::create("s1_bg.jpg");
    bg->setPosition(320, 548);
    background = addChild(std::move(bg), 0);

    auto title = Sprite::create("s1_text.png");
    title->setPosition(titleTextPos);
    titleText = addChild(std::move(title), 0);

    for (int i = 0; i < 4; ++i) {
        auto customer = Sprite::create("s1_btn_" + std::to_string(i + 1) + ".png");
        customer->setPosition(customerButtonPos[i]);
        customerButtons[i] = addChild(std::move(customer), 1);
        customerButtons[i]->run(repeatForever(sequence(scaleTo(0.3, 0.9f), scaleTo(0.3, 1.0f))));
    }
    // Taken before any pulse has run, and kept: the pictures only breathe.
    for (int i = 0; i < 4; ++i) customerRects[i] = customerButtons[i]->boundingBox();

    buildExitDialog();
    return true;
}

bool Selection1::onTouchBegan(const engine::Touch& touch) {
    for (int i = 0; i < 4; ++i) {
        // choose() sets customerChosen at once, so where two rectangles overlap the lower index
        // wins and later touches change nothing.
        if (customerRects[i].contains(touch.location) && !customerChosen) choose(i);
    }
    return true;
}

void Selection1::choose(int index) {
    using namespace engine;
    customerChosen = true;
    audio().playEffect("m_select.mp3");
    chosenCustomer = index;
    Sprite* chosen = customerButtons[index];
    // The endless pulse must stop first, or it would go on setting the scale and undo the
    // enlargement.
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
    // Guards the array lookup below. An index outside 0 to 3 ends here with this scene still in
    // place, though the value is already stored.
    if (chosenCustomer < 0 || chosenCustomer >= static_cast<int>(kWashScenes.size())) return;
    stopAllRecursive();
    // Index 2, for example, leads to "Play9".
    handOverTo(kWashScenes[chosenCustomer]);
}

}  // namespace game
