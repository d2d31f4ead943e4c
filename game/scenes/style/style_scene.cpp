#include "game/scenes/style/style_scene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "game/customers/customer.h"
#include "game/kit/effects.h"
#include "game/kit/layout.h"
#include "game/kit/store_keys.h"

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kStarBurstAt{320, 498};
constexpr Vec2 kLeftArrowAt{120, 138};
constexpr Vec2 kRightArrowAt{520, 138};

// Styles after the one in view wait off to the left, styles before it off
// to the right, so the strip slides the way the arrow points.
constexpr Vec2 kLaterWait{-960, 178};
constexpr Vec2 kEarlierWait{960, 178};

// A scroll step: both pictures slide for half a second, then rest for half
// a second before the arrows take the next press. Leaving styles 9 and 11
// to the right skips the rest, so those two steps are quicker.
constexpr double kSlideSeconds = 0.5;
constexpr double kRestSeconds = 0.5;
constexpr std::array<int, 2> kQuickRightExits{9, 11};

// The tap rectangle of a style in the strip: the chin and moustache band of
// its face-sized picture. A style's rectangle is taken only once it has come
// to rest in the strip.
constexpr Insets kTapInsets{250, 0, -500, -550};

constexpr double kArrowPulseHalf = 0.3;

}  // namespace

StyleScene::StyleScene(const Customer& customer)
    : ActivityScene(customer.scenes[Activity::style], customer.face, customer.style.quirks),
      stylePrefix_(customer.beards.prefix),
      styleCount_(customer.beards.count) {}

bool StyleScene::build() {
    if (!buildPrologue()) return false;
    buildExitDialog();
    buildNextButton();
    leftArrow =
        buildArrow("c_left.png", "c_left_p.png", kLeftArrowAt, &StyleScene::onLeftArrowPressed);
    leftArrow->setVisible(false);
    rightArrow =
        buildArrow("c_right.png", "c_right_p.png", kRightArrowAt, &StyleScene::onRightArrowPressed);
    buildFace();
    buildStrip();
    appliedBeard = addSprite(this, numbered(stylePrefix_, 1), kScreenCentre, 0);
    appliedBeard->setVisible(false);
    addStarsAndBlink(kStarBurstAt);
    return true;
}

engine::Button* StyleScene::buildArrow(const char* normal, const char* pressed, Vec2 at,
                                       void (StyleScene::*handler)(engine::Node*)) {
    using namespace engine;
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    Button* arrow = menu->addButton(Button::create(
        normal, pressed, [this, handler](Node* sender) { (this->*handler)(sender); }));
    arrow->setPosition(at);
    arrow->run(
        repeatForever(sequence(scaleTo(kArrowPulseHalf, 1.0f), scaleTo(kArrowPulseHalf, 0.9f))));
    addChild(std::move(menu), 25);
    return arrow;
}

void StyleScene::buildStrip() {
    for (int i = 1; i <= styles(); ++i) {
        stylePictures[i - 1] = addSprite(this, numbered(stylePrefix_, i), kLaterWait, 0);
        stylePictures[i - 1]->setVisible(false);
    }
    style(1)->setVisible(true);
    style(1)->setPosition(stripCentre);
    setStyleRect(1);
}

void StyleScene::setStyleRect(int number) {
    styleRects[number - 1] = hitRect(style(number), kTapInsets);
}

// Scrolling -------------------------------------------------------------------

void StyleScene::onRightArrowPressed(engine::Node* sender) {
    if (sender == nullptr || sender != rightArrow) return;
    // Every press clicks and lets the next tap apply a style, even one that
    // comes while the strip is still moving.
    playEffect("m_menuClick.mp3");
    isStyleApplied = false;
    const int from = currentStyle;
    if (isScrolling || from < 1 || from > styles() - 1) return;
    const bool quick =
        std::find(kQuickRightExits.begin(), kQuickRightExits.end(), from) != kQuickRightExits.end();
    scrollTo(from + 1, kEarlierWait, !quick);
    if (from == 1) leftArrow->setVisible(true);
    if (from == styles() - 1) rightArrow->setVisible(false);
}

void StyleScene::onLeftArrowPressed(engine::Node* sender) {
    if (sender == nullptr || sender != leftArrow) return;
    playEffect("m_menuClick.mp3");
    isStyleApplied = false;
    const int from = currentStyle;
    if (isScrolling || from < 2 || from > styles()) return;
    scrollTo(from - 1, kLaterWait, true);
    if (from == styles()) rightArrow->setVisible(true);
    if (from == 2) leftArrow->setVisible(false);
}

void StyleScene::scrollTo(int to, Vec2 exitAt, bool outgoingWaits) {
    using namespace engine;
    const int from = currentStyle;
    isScrolling = true;
    style(to)->setVisible(true);
    currentStyle = to;
    // The arriving style's rectangle is taken wherever it is half a second
    // after it came to rest: after a quick step the next one may already be
    // carrying it away.
    style(to)->run(sequence(moveTo(kSlideSeconds, stripCentre), delay(kRestSeconds),
                            call([this, to] { setStyleRect(to); })));
    std::vector<Action> leave;
    leave.push_back(moveTo(kSlideSeconds, exitAt));
    if (outgoingWaits) leave.push_back(delay(kRestSeconds));
    leave.push_back(call([this, from] {
        style(from)->setVisible(false);
        isScrolling = false;
    }));
    style(from)->run(sequence(std::move(leave)));
}

// Choosing -------------------------------------------------------------------

bool StyleScene::onTouchBegan(const engine::Touch& touch) {
    for (int i = 0; i < styles() && !isStyleApplied; ++i) {
        if (inRect(styleRects[i], touch.location)) applyStyle();
    }
    // Never claimed: the scene wants taps only, not strokes.
    return false;
}

void StyleScene::applyStyle() {
    // Whatever rectangle was hit, the style put on is the one in view or
    // arriving.
    appliedBeard->setVisible(true);
    // Where the next button waits hidden, choosing a style is what lets the
    // player go on.
    if (!frame().nextShownAtStart) nextButton->setVisible(true);
    isStyleApplied = true;
    celebrate("m_adjust.mp3");
    engine::store().setInt(kIdKey, currentStyle);
    swapPicture(appliedBeard, numbered(stylePrefix_, currentStyle));
}

// Inspection ---------------------------------------------------------------------
// Nothing is held here and nothing has levels: a scroll under way is what
// keeps the arrows waiting.

ActivityState StyleScene::inspect() const {
    ActivityState state;
    state.busy = isScrolling;
    return state;
}

}  // namespace game
