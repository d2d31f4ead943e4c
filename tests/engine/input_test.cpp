// Touch dispatch (topmost first, claims, swallowing, fingers) and menus
// (claim only on a usable button, fire when the touch ends on it).

#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using namespace engine;

// A node whose listener records what it saw, under its name.
struct Probe {
    Node* node = nullptr;
    std::vector<std::string>* log = nullptr;
    std::string name;

    void listen(bool claims, bool swallow) {
        TouchListener l;
        l.swallow = swallow;
        // The callbacks copy the log pointer and the name instead of holding on to the probe,
        // which is gone by the time touches arrive: add() makes it as a local. The log itself has
        // to outlive the listeners.
        auto* out = log;
        const std::string n = name;
        l.began = [out, n, claims](const Touch& t) {
            out->push_back(n + " began " + std::to_string(t.id));
            // The answer decides whether this listener gets the rest of the touch; a declined
            // touch brings it no moves and no end.
            return claims;
        };
        l.moved = [out, n](const Touch& t) {
            out->push_back(n + " moved " + std::to_string(t.id));
        };
        l.ended = [out, n](const Touch& t) {
            out->push_back(n + " ended " + std::to_string(t.id));
        };
        node->addTouchListener(std::move(l));
    }
};

class TouchTest : public EngineTest {
protected:
    void add(Node* parent, const std::string& name, int z, bool claims, bool swallow) {
        // The node belongs to its parent; the probe just borrows it while the listener is
        // attached.
        Probe p{parent->addChild(std::make_unique<Node>(), z), &seen, name};
        p.listen(claims, swallow);
    }
    std::vector<std::string> seen;
};

TEST_F(TouchTest, ListenersAreAskedTopmostFirstAndASwallowingClaimHidesTheTouch) {
    struct Case {
        const char* what;
        // What varies is the top listener alone; the low one claims and swallows in each case.
        bool topClaims, topSwallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"swallowing claim", true, true, {"top began 0", "top moved 0", "top ended 0"}},
        {"shared claim",
         true,
         false,
         {"top began 0", "low began 0", "top moved 0", "low moved 0", "top ended 0",
          "low ended 0"}},
        {"declined", false, true, {"top began 0", "low began 0", "low moved 0", "low ended 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so no scene or touch is carried over from the one before.
        start();
        seen.clear();
        Scene* scene = runEmpty();
        // Added first but higher z; the child of a low node draws above it.
        Node* lowParent = scene->addChild(std::make_unique<Node>(), 0);
        add(scene, "top", 3, c.topClaims, c.topSwallows);
        add(lowParent, "low", 1, true, true);
        eng().touchDown({10, 10});
        eng().touchMove({12, 12});
        eng().touchUp({12, 12});
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(TouchTest, TwoFingersClaimedByDifferentListeners) {
    Scene* scene = runEmpty();
    bool aTaken = false;
    Node* a = scene->addChild(std::make_unique<Node>(), 1);
    TouchListener la;
    // Takes the first finger and declines any later one, which then goes on to b. It writes
    // nothing to the log, so its claim shows only through the moves it gets.
    la.began = [&](const Touch&) {
        if (aTaken) return false;
        return aTaken = true;
    };
    la.moved = [&](const Touch& t) { seen.push_back("a moved " + std::to_string(t.id)); };
    // The swallow flag is left at its default, and the expected log has no "b began 0": a's claim
    // keeps finger 0 from b.
    a->addTouchListener(la);
    add(scene, "b", 0, true, true);
    eng().touchDown({1, 1}, 0);
    eng().touchDown({9, 9}, 1);
    eng().touchMove({2, 2}, 0);
    eng().touchMove({8, 8}, 1);
    // Each move goes to the listener that claimed that finger, wherever the other finger is.
    EXPECT_EQ(seen, (std::vector<std::string>{"b began 1", "a moved 0", "b moved 1"}));

    seen.clear();
    eng().touchMove({5, 5}, 3);  // a finger that is not down reaches nobody
    EXPECT_TRUE(seen.empty());
}

TEST_F(TouchTest, TouchesCarryWhereTheyStartedAndWhereTheyWere) {
    Scene* scene = runEmpty();
    std::vector<Touch> touches;
    TouchListener l;
    l.began = [&](const Touch& t) {
        // Stores a copy at each step, so the checks see the touch as it was at that moment.
        touches.push_back(t);
        return true;
    };
    l.moved = [&](const Touch& t) { touches.push_back(t); };
    l.ended = [&](const Touch& t) { touches.push_back(t); };
    scene->addTouchListener(l);
    eng().touchDown({10, 20}, 0);
    eng().touchMove({30, 40}, 0);
    eng().touchUp({50, 60}, 0);
    ASSERT_EQ(touches.size(), 3u);
    // The end is the third touch stored. Its previous location comes from the move, not from the
    // start, which is why the three points all differ.
    EXPECT_EQ(touches[2].location, (Vec2{50, 60}));
    EXPECT_EQ(touches[2].previousLocation, (Vec2{30, 40}));
    EXPECT_EQ(touches[2].startLocation, (Vec2{10, 20}));
}

TEST_F(TouchTest, KeysReachTheRunningScene) {
    Scene* scene = runEmpty();
    std::vector<Key> keys;
    // The listener sits on a child, so this also shows that keys get past the scene's own node.
    scene->addChild(std::make_unique<Node>())->addKeyListener([&](Key k) { keys.push_back(k); });
    eng().key(Key::Back);
    eng().key(Key::Other);
    EXPECT_EQ(keys, (std::vector<Key>{Key::Back, Key::Other}));
}

// Menus ------------------------------------------------------------------------

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both pictures are 100 x 50, so a button at (100, 100) covers x from 50 to 150 and y from
        // 75 to 125. The hit points in the tests below rest on this size.
        makeSolid("b.png", 100, 50, kRed);
        makeSolid("b_p.png", 100, 50, kBlue);
        scene = runEmpty();
        // The scene's own listener below the menu shows which touches pass.
        TouchListener l;
        l.began = [this](const Touch&) {
            reachedLayer = true;
            return true;
        };
        scene->addTouchListener(l);
        // The menu is a child of the scene, so it is asked before the scene's listener, and a
        // touch it claims doesn't get that far.
        menu = scene->addChild(Menu::create(), 25);
    }
    Button* button(Vec2 at, const std::string& name, int z = 0) {
        Button* b = menu->addButton(
            Button::create("b.png", "b_p.png", [this, name](Node*) { fired.push_back(name); }), z);
        b->setPosition(at);
        return b;
    }
    void tap(Vec2 p) {
        eng().touchDown(p);
        // A frame passes while the button is held, so a tap isn't a press and release within the
        // same frame.
        eng().frame();
        eng().touchUp(p);
    }
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    bool reachedLayer = false;
    std::vector<std::string> fired;
};

TEST_F(MenuTest, TheTopmostUsableButtonUnderTheTouchFires) {
    struct Case {
        const char* what;
        std::function<void(Button* first, Button* second)> setup;
        Vec2 at;
        std::vector<std::string> fired;
        bool reachesLayer;
    };
    // The first button spans x from 50 to 150 and the second from 110 to 210. So x = 120 hits
    // both, 60 only the first, (50, 75) is the first's very corner, and 49.5 is half a point
    // outside.
    const Case cases[] = {
        {"overlap: the one added later", [](Button*, Button*) {}, {120, 100}, {"second"}, false},
        {"overlap: higher z wins",
         [](Button* f, Button*) { f->setZ(1); },
         {120, 100},
         {"first"},
         false},
        {"top one disabled",
         [](Button*, Button* s) { s->setEnabled(false); },
         {120, 100},
         {"first"},
         false},
        {"top one hidden",
         [](Button*, Button* s) { s->setVisible(false); },
         {120, 100},
         {"first"},
         false},
        {"only the first there", [](Button*, Button*) {}, {60, 100}, {"first"}, false},
        {"edge is inclusive", [](Button*, Button*) {}, {50, 75}, {"first"}, false},
        {"just outside", [](Button*, Button*) {}, {49.5f, 100}, {}, true},
        {"menu hidden",
         [this](Button*, Button*) { menu->setVisible(false); },
         {120, 100},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Buttons stay in the menu from case to case. Hidden ones can't be hit, so hiding them
        // leaves just the two added below.
        for (auto& child : menu->children())
            child->setVisible(false);  // the previous case's buttons
        // One case hides the menu itself, which would otherwise stay hidden for any case added
        // after it.
        menu->setVisible(true);
        fired.clear();
        reachedLayer = false;
        Button* first = button({100, 100}, "first");
        Button* second = button({160, 100}, "second");
        // Runs after both buttons are in place, so a case can change their order or state before
        // the tap.
        c.setup(first, second);
        tap(c.at);
        EXPECT_EQ(fired, c.fired);
        // Where no usable button is under the touch, the menu must decline it and let the scene's
        // listener have it.
        EXPECT_EQ(reachedLayer, c.reachesLayer);
    }
}

TEST_F(MenuTest, PressedWhileHeldFiresOnlyWhenTheTouchEndsOnTheButton) {
    Button* b = button({100, 100}, "b");
    eng().touchDown({100, 100});
    EXPECT_TRUE(b->isPressed());
    // Well outside the button. It lets go of its pressed look but keeps the touch, which is why
    // moving back can press it again below.
    eng().touchMove({300, 300});
    EXPECT_FALSE(b->isPressed());
    eng().touchUp({300, 300});
    EXPECT_TRUE(fired.empty());

    eng().touchDown({100, 100});
    eng().touchMove({300, 300});
    // (110, 90) is inside the 50 to 150 by 75 to 125 area but isn't the starting point: anywhere
    // on the button will do.
    eng().touchMove({110, 90});
    EXPECT_TRUE(b->isPressed());
    eng().touchUp({110, 90});
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));

    // Hidden while held (its own handler hid it, say): the release does nothing.
    fired.clear();
    eng().touchDown({100, 100});
    // The touch was claimed while the button was visible, so being usable has to be checked again
    // at the release.
    b->setVisible(false);
    eng().touchUp({100, 100});
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, HitTestIsInDesignPointsThroughEveryParent) {
    menu->setPosition(200, 300);
    Button* b = button({100, 100}, "b");
    b->setScale(0.5f);
    // The button's centre is at 200 + 100 = 300 across and 300 + 100 = 400 down the other axis. At
    // half size it reaches 25 points to each side, so 26 away misses and 24 away hits.
    tap({300 - 26, 400});  // outside the half-size button
    EXPECT_TRUE(fired.empty());
    tap({300 - 24, 400});
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
    // Once the tap is over the button is back to its normal picture.
    EXPECT_EQ(b->picture(), "b.png");
}

TEST_F(MenuTest, AButtonShowsItsPressedPictureWhileHeld) {
    button({100, 100}, "b");
    auto* core = &eng().core();
    auto drawnFiles = [core] {
        // A renderer that notes only the file of each texture drawn, in drawing order; points and
        // filled rectangles are ignored.
        struct Files final : Renderer {
            std::vector<std::string> files;
            void drawTexture(Texture& t, const Affine&, const DrawStyle&) override {
                files.push_back(t.file);
            }
            void drawPoint(Texture&, Vec2, float, float, const DrawStyle&) override {}
            void fillRect(const Rect&, Color3, uint8_t) override {}
        } r;
        core->render(r);
        return r.files;
    };
    EXPECT_EQ(drawnFiles(), (std::vector<std::string>{"b.png"}));
    // No frame runs between the touch and the next render, so the picture has to change with the
    // touch itself.
    eng().touchDown({100, 100});
    EXPECT_EQ(drawnFiles(), (std::vector<std::string>{"b_p.png"}));
}

}  // namespace
}  // namespace engine_tests
