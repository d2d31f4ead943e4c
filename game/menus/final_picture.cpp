/*
 * Shows the outcome of the choices made in earlier scenes. build() reads the customer and beard
 * numbers from the store, and from them picks the face and the beard laid over it. The pictures
 * therefore depend on both numbers being read first, and blinking depends on the pictures. A
 * number that names nothing leaves its sprites null, and the rest of the scene still works.
 */
#include "game/menus/final_picture.h"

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

constexpr engine::Vec2 kReplayPos{540, 958};
constexpr engine::Vec2 kStarBurstPos{320, 498};

}  // namespace

std::unique_ptr<engine::Scene> Play17::createScene() { return makeScene<Play17>("Play17"); }

bool Play17::build() {
    privateMessage("hideSlotB");
    privateMessage("showSlot3");
    if (!buildPrologue()) return false;
    // The replay button joins the menu that holds the next button, so that menu has to be built
    // first.
    buildReplayButton(buildNextButton());

    customerNumber = readCustomerNumber();
    beardNumber = engine::store().getInt(kIdKey, 0);
    buildPictures();

    // Null when the stored number named no customer; there is nothing to blink then.
    if (eyesOpen) startBlink(eyesOpen, eyesClosed);
    starBurst = addStarBurst(this, kStarBurstPos);
    celebrate("m_adjust.mp3");
    buildExitDialog();
    return true;
}

void Play17::buildReplayButton(engine::Menu* menu) {
    using namespace engine;
    replayButton = menu->addButton(Button::create(
        "p17_replay.png", "p17_replay_p.png", [this](Node* sender) { onReplayPressed(sender); }));
    replayButton->setPosition(kReplayPos);
    replayButton->setVisible(true);
    replayButton->run(repeatForever(sequence(scaleTo(0.3, 1.1f), scaleTo(0.3, 1.0f))));
}

void Play17::buildPictures() {
    // Each row pairs a sprite member with its picture, so one loop can both add the sprite and
    // fill the member.
    struct Picture {
        engine::Sprite* Play17::*field;
        const char* file;
        engine::Vec2 position;
        int z;
    };
    // In this order: equal z-orders draw in the order added.
    const Picture scene[] = {
        {&Play17::background, "bg.jpg", kScreenCentre, 0},
        {&Play17::board, "c_board.png", kScreenCentre, 1},
        {&Play17::resultText, "p17_text.png", resultTextPos, 1},
        {&Play17::light, "c_light.png", kScreenCentre, 1},
    };
    for (const Picture& picture : scene) {
        this->*picture.field = addSprite(this, picture.file, picture.position, picture.z);
    }
    // A store that names no customer shows none, rather than pictures of no one.
    const Customer* shown = customerNumbered(customerNumber);
    if (shown == nullptr) return;
    const FinalPictures& his = shown->finalPicture;
    const Picture face[] = {
        {&Play17::customer, his.customer, kScreenCentre, 0},
        {&Play17::eyesOpen, his.eyesOpen, kScreenCentre, 1},
        {&Play17::eyesClosed, his.eyesClosed, kScreenCentre, 1},
        {&Play17::eyebrows, his.eyebrows, kScreenCentre, 0},
        {&Play17::afterShaveLips, "p9_lips.png", kScreenCentre, 0},
    };
    for (const Picture& picture : face) {
        this->*picture.field = addSprite(this, picture.file, picture.position, picture.z);
    }
    // The lips are added for every customer and only hidden where his row says so, so the member
    // is set whenever a customer is shown.
    afterShaveLips->setVisible(his.showsLips);
    buildBeard(shown->beards);
}

void Play17::buildBeard(const BeardSet& set) {
    // Styles count from 1. With a count of 6, numbers 1 to 6 pass, while 7 and the store's default
    // 0 end here and appliedBeard stays null.
    if (beardNumber < 1 || beardNumber > set.count) {
        // No style of his was applied yet (or one stored for another
        // customer): he is shown clean-shaven rather than with a hole.
        engine::log("Play17: no beard style " + std::to_string(beardNumber) + " for customer " +
                    std::to_string(customerNumber) + ", showing none");
        return;
    }
    // Added last at z 0, so it covers the face, eyebrows and lips but stays under the eyes and the
    // board at z 1.
    appliedBeard = addSprite(this, numbered(set.prefix, beardNumber), kScreenCentre, 0);
}

void Play17::onReplayPressed(engine::Node* sender) {
    // The null test comes first so that a null sender can't match a replayButton that was never
    // set.
    if (sender == nullptr || sender != replayButton) return;
    playEffect("m_menuClick.mp3");
    handOverTo("Home");
}

}  // namespace game
