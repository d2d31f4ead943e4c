// Timed actions: when steps finish, where leftover time goes, and what
// happens when a callback stops or starts actions in the middle of a frame.

#include "engine/actions.h"

#include <cmath>

#include "engine/node.h"
#include "engine_test_support.h"

namespace engine_tests {
namespace {

using engine::Node;
using namespace engine;

class ActionsTest : public EngineTest {
protected:
    // The base set-up runs first, then each test starts from a running empty scene holding one
    // node at draw order 0.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmpty();
        node = scene->addChild(std::make_unique<Node>());
    }
    // The frame (1-based) in which `flag` was first set, or -1.
    int frameWhen(const bool& flag, int limit) {
        // The flag comes by reference, so the loop sees what a callback wrote during frame(). A
        // flag already set on entry still costs one frame and gives 1.
        for (int f = 1; f <= limit; ++f) {
            eng().frame();
            if (flag) return f;
        }
        return -1;
    }
    // Both pointers are borrowed. addChild() takes over the unique_ptr, so the node lives only as
    // long as the tree it hangs in.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, TimedStepsFinishInTheFrameThatReachesTheirDuration) {
    struct Case {
        double seconds;
        int frame;
    };
    // The expected frame is seconds times 60, rounded up, and at least 1: 0.51 s is 30.6 frames,
    // so 31. Values such as 0.3 and 2.7 land on a whole frame (18 and 162), where a small rounding
    // error in the summed frame times would show as one frame too many.
    const Case cases[] = {{0.0, 1},   {1.0 / 60, 1}, {0.05, 3}, {0.1, 6},  {0.3, 18},  {0.5, 30},
                          {0.51, 31}, {0.6, 36},     {1.0, 60}, {1.5, 90}, {2.0, 120}, {2.7, 162}};
    for (const Case& c : cases) {
        bool fired = false;
        Node* n = scene->addChild(std::make_unique<Node>());
        // The delay itself reports nothing, so an instant call behind it marks the frame in which
        // it ended.
        n->run(sequence(delay(c.seconds), call([&fired] { fired = true; })));
        EXPECT_EQ(frameWhen(fired, 400), c.frame) << c.seconds << " s";
    }
}

TEST_F(ActionsTest, LeftoverTimeFlowsIntoTheNextStep) {
    bool done = false;
    node->run(sequence(moveTo(0.5, {100, 0}), moveTo(0.5, {100, 100}), call([&] { done = true; })));
    // 30 frames are 0.5 s, exactly the first move, so y must still be 0. 15 more are half of the
    // second move, hence y = 50.
    eng().frames(30);
    EXPECT_EQ(node->position(), (Vec2{100, 0}));
    eng().frames(15);
    EXPECT_NEAR(node->position().y, 50, 1e-3);
    EXPECT_FALSE(done);
    eng().frames(15);
    EXPECT_TRUE(done);
    EXPECT_EQ(node->position(), (Vec2{100, 100}));

    // 0.51 s ends inside frame 31; the rest of that frame already moves.
    Node* other = scene->addChild(std::make_unique<Node>());
    other->run(sequence(delay(0.51), moveTo(1.0, {60, 0})));
    eng().frames(31);
    // 31 frames are 0.51667 s, which leaves 0.00667 s for the move: at 60 points a second that is
    // 0.4 points. Starting the move only in the next frame would give 0.
    EXPECT_NEAR(other->position().x, 60 * (31.0 / 60 - 0.51), 1e-3);
}

TEST_F(ActionsTest, RepeatForeverNeverDrifts) {
    int cycles = 0;
    node->run(repeatForever(
        sequence(moveTo(0.3, {15, 0}), moveTo(0.3, {0, 0}), call([&] { ++cycles; }))));
    // A triangle wave of period 0.6 s, worked out from the total time alone. Frame 1000 is 16.6667
    // s, phase 0.4667, so x = 6.667 on the way back. If fmod() lands just below 0.6 instead of on
    // 0, x is still about 0, so rounding there does no harm.
    auto expectedX = [](double t) {
        const double phase = std::fmod(t, 0.6);
        return phase < 0.3 ? 15 * phase / 0.3 : 15 * (1 - (phase - 0.3) / 0.3);
    };
    // Frames 18 and 36 are the turning points. Frame 36000 is 1000 full cycles, where an error
    // repeated in each cycle would have added up.
    const int checkpoints[] = {1, 17, 18, 36, 1000, 36000, 36013};
    int done = 0;
    for (int frame : checkpoints) {
        // The checkpoints count from the start, so only the difference is run; the list must stay
        // in ascending order.
        eng().frames(frame - done);
        done = frame;
        EXPECT_NEAR(node->position().x, expectedX(frame / 60.0), 1e-3) << "frame " << frame;
    }
    // Integer division: 36013 / 36 is 1000, the unfinished cycle not counted.
    EXPECT_EQ(cycles, 36013 / 36);
}

TEST_F(ActionsTest, RepeatForeverOfInstantStepsRunsOnceAFrame) {
    int calls = 0;
    // The body uses up no time, so a repeat that went on until the frame's time was spent would
    // never return. One pass a frame gives 3 calls in 3 frames.
    node->run(repeatForever(call([&] { ++calls; })));
    eng().frames(3);
    EXPECT_EQ(calls, 3);
    node->run(repeatForever(sequence(hide(), show())));
    eng().frame();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, TimedStepsTakeTheirStartValueWhenTheyStart) {
    node->run(sequence(delay(0.5), moveTo(0.5, {100, 0})));
    eng().frames(10);
    node->setPosition(50, 0);
    // Frame 45 in all: 30 go to the delay and 15 to half of the move. From 50 to 100 that gives
    // 75; a start value taken at run() would give 50.
    eng().frames(35);
    EXPECT_NEAR(node->position().x, 75, 1e-3);
}

TEST_F(ActionsTest, EveryTimedStepEndsExactlyOnItsTarget) {
    node->setColor({10, 20, 30});
    node->setOpacity(0);
    node->run(moveTo(0.7, {3, 4}));
    node->run(scaleTo(0.7, 1.25f));
    node->run(rotateTo(0.7, -30));
    node->run(tintTo(0.7, {128, 128, 128}));
    node->run(fadeTo(0.7, 200));
    // 0.7 s is 42 frames, so this is halfway: -15 of -30 degrees and opacity 100 of 200. After the
    // other 21 the values are compared exactly, because the last step must set the target itself
    // and not a sum of small steps.
    eng().frames(21);
    EXPECT_NEAR(node->rotation(), -15, 1e-3);
    EXPECT_EQ(node->opacity(), 100);
    eng().frames(21);
    EXPECT_EQ(node->position(), (Vec2{3, 4}));
    EXPECT_EQ(node->scaleX(), 1.25f);
    EXPECT_EQ(node->scaleY(), 1.25f);
    EXPECT_EQ(node->rotation(), -30);
    EXPECT_EQ(node->color(), (Color3{128, 128, 128}));
    EXPECT_EQ(node->opacity(), 200);
    EXPECT_EQ(node->actionCount(), 0u);
    node->run(sequence(fadeOut(0.1), fadeIn(0.1)));
    eng().frames(6);
    EXPECT_EQ(node->opacity(), 0);
    eng().frames(6);
    EXPECT_EQ(node->opacity(), 255);
}

TEST_F(ActionsTest, InstantStepsRunWhenReached) {
    node->run(sequence(hide(), delay(0.2), show()));
    eng().frame();
    EXPECT_FALSE(node->isVisible());
    // hide() takes no time, so the delay already runs in frame 1 and its 12 frames end in frame
    // 12. After 11 frames the node is still hidden.
    eng().frames(10);
    EXPECT_FALSE(node->isVisible());
    eng().frame();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, ACallThatStopsItsOwnNodeEndsEverythingOnIt) {
    bool after = false;
    node->run(sequence(call([&] { node->stopAllActions(); }), call([&] { after = true; })));
    // Added after the stopping sequence, this move must not get even its first step in that frame,
    // hence position 0.
    node->run(moveTo(1.0, {60, 0}));
    eng().frames(5);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->actionCount(), 0u);
    EXPECT_EQ(node->position(), (Vec2{0, 0}));

    // Stopping itself and then starting anew keeps the new action.
    node->run(call([&] {
        // The order matters: the stop ends the very action that is running this callback, and only
        // what is started after it survives.
        node->stopAllActions();
        node->run(moveTo(1.0, {60, 0}));
    }));
    eng().frame();
    EXPECT_EQ(node->actionCount(), 1u);
    eng().frames(60);
    EXPECT_EQ(node->position(), (Vec2{60, 0}));
}

TEST_F(ActionsTest, ACallThatStopsTheWholeTreeFreezesEveryNode) {
    Node* mover = scene->addChild(std::make_unique<Node>());
    // Order -1 puts this node before `node` in the frame, while `mover`, added later with the same
    // order as `node`, comes after it.
    Node* earlier = scene->addChild(std::make_unique<Node>(), -1);
    mover->run(moveTo(1.0, {60, 0}));
    earlier->run(moveTo(1.0, {60, 0}));
    int updates = 0;
    mover->scheduleUpdate([&](double) { ++updates; });
    // The delay ends in frame 30. By then `earlier` has made 30 steps of 1 point, while `mover`
    // and its update have had 29. The second call must not run, or the node would be hidden.
    node->run(sequence(delay(0.5), call([&] { scene->stopAllRecursive(); }),
                       call([&] { node->setVisible(false); })));
    eng().frames(40);
    // Drawn before the stopping node, `earlier` had moved in that frame; `mover` had not.
    EXPECT_NEAR(earlier->position().x, 30, 1e-3);
    EXPECT_NEAR(mover->position().x, 29, 1e-3);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(mover->hasScheduledUpdate());
    EXPECT_EQ(updates, 29);
    EXPECT_EQ(mover->actionCount() + earlier->actionCount() + node->actionCount(), 0u);
}

TEST_F(ActionsTest, ActionsStartedDuringAFrameFirstAdvanceInTheNext) {
    // Order 5 places this node after `node`, so the frame has yet to reach it when the callback
    // gives it work. Even so it must wait for the next frame.
    Node* later = scene->addChild(std::make_unique<Node>(), 5);
    node->run(call([&] {
        node->run(moveTo(1.0, {60, 0}));
        later->run(moveTo(1.0, {60, 0}));
        later->scheduleUpdate([later](double) { later->setRotation(later->rotation() + 1); });
    }));
    eng().frame();
    EXPECT_EQ(node->position().x, 0);
    EXPECT_EQ(later->position().x, 0);
    EXPECT_EQ(later->rotation(), 0);
    eng().frame();
    EXPECT_NEAR(node->position().x, 1, 1e-4);
    EXPECT_NEAR(later->position().x, 1, 1e-4);
    EXPECT_EQ(later->rotation(), 1);
}

TEST_F(ActionsTest, AnUpdateMayUnscheduleItself) {
    int runs = 0;
    node->scheduleUpdate([&](double) {
        ++runs;
        // The callback is removed while it is still running, so the engine has to let it finish
        // and then not call it again.
        node->unscheduleUpdate();
    });
    eng().frames(3);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace engine_tests
