/*
 * Checks the timing of the star burst, the blink and the breathing pulse by stepping a headless
 * scene, 60 frames to the second. The burst tests run a whole FrameProbe scene, which start()
 * builds and hands to the engine. The blink and breathing tests put bare nodes in a scene and
 * start the effect before running it, so that their samples count from the scene's start.
 */
#include "game/kit/effects.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"
#include "frame_probe.h"
#include "support/headless_fixture.h"

namespace {

using kit_tests::FrameProbe;

class EffectsTest : public testing_support::HeadlessTest {
protected:
    FrameProbe* start(const char* row) {
        FrameProbe* probe = nullptr;
        runScene(FrameProbe::make(row, &probe));
        return probe;
    }
};

TEST_F(EffectsTest, StarBurstWaitsStoppedUntilAFlash) {
    FrameProbe* probe = start("Play5");
    engine::ParticleSystem* burst = probe->starBurst;
    EXPECT_EQ(burst->z(), 5);
    EXPECT_EQ(burst->position(), (engine::Vec2{320, 528}));
    EXPECT_EQ(burst->picture(), "c_star.png");
    EXPECT_EQ(burst->settings().maxParticles, 300);
    // Half a second, well past the 0.1 s emission, so a burst that started by itself would have
    // had time to show.
    frames(30);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->particleCount(), 0) << "nothing shows before the first flash";

    probe->starFlash();
    frames(6);  // within the preset's 0.1 s emission
    EXPECT_GT(burst->particleCount(), 0);
}

TEST_F(EffectsTest, FlashStopsOneSecondLaterOnAHiddenNextButtonThatKeepsShuttling) {
    FrameProbe* probe = start("Play5");  // its next button starts hidden
    ASSERT_FALSE(probe->nextButton->isVisible());
    probe->starFlash();
    // Frame 57 is 0.95 s, so the second flash alone would emit until 1.05 s. The burst is still
    // active at frame 59 (0.98 s) and must be stopped at frame 61 (1.02 s), which only the first
    // flash's stop explains.
    frames(57);
    // A second flash just before the second is over: the stop pending from
    // the first one cuts its 0.1 s emission short, at 1.0 s.
    probe->starFlash();
    frames(2);
    EXPECT_TRUE(probe->starBurst->isActive());
    const float x = probe->nextButton->position().x;
    frames(2);
    EXPECT_FALSE(probe->starBurst->isActive()) << "stopped at 1.0 s, not at 1.05 s";
    EXPECT_GT(probe->starBurst->particleCount(), 0) << "the stars in the air fly on";
    EXPECT_NE(probe->nextButton->position().x, x) << "the shuttle runs beside the wait";
}

TEST_F(EffectsTest, BlinkClosesForPointTwoInEveryPointNineAndNeverShowsBoth) {
    auto scene = std::make_unique<engine::Scene>("Probe");
    auto* open = scene->addChild(engine::Sprite::create("p1_eyes_open.png"), 1);
    auto* closed = scene->addChild(engine::Sprite::create("p1_eyes_close.png"), 1);
    game::startBlink(open, closed);
    EXPECT_TRUE(closed->isVisible() && !open->isVisible()) << "closed from the first picture";
    runScene(std::move(scene));

    // Frame count since the start (1/60 s each), away from the switching
    // frames, -> closed. 0.2 s = 12 frames, 0.9 s = 54 frames.
    const std::pair<int, bool> samples[] = {{1, true},   {6, true},   {11, true},  {13, false},
                                            {30, false}, {53, false}, {55, true},  {65, true},
                                            {67, false}, {107, false}, {109, true}, {119, true}};
    // The later samples repeat the first cycle 54 frames on: 1 becomes 55, 11 becomes 65, 13
    // becomes 67 and 53 becomes 107. The frames between samples are stepped singly, so a moment
    // with both or neither picture showing is caught as well.
    int now = 0;
    for (auto [frame, closedNow] : samples) {
        for (; now < frame; ++now) {
            frames(1);
            ASSERT_NE(open->isVisible(), closed->isVisible()) << "frame " << now + 1;
        }
        EXPECT_EQ(closed->isVisible(), closedNow) << "frame " << frame;
    }
}

TEST_F(EffectsTest, BreatheSwingsBetweenPointNineAndOnePointOne) {
    auto scene = std::make_unique<engine::Scene>("Probe");
    auto* node = scene->addChild(std::make_unique<engine::Node>());
    game::breathe(node);
    runScene(std::move(scene));

    // Seconds since the start -> the scale reached then.
    const std::pair<double, float> samples[] = {{0.5, 0.95f}, {1.0, 0.9f}, {1.5, 1.0f},
                                                {2.0, 1.1f},  {3.0, 0.9f}, {4.0, 1.1f}};
    for (auto [at, scale] : samples) {
        wait(at - eng().time());
        // Between 0.9 and 1.1 the scale moves 0.2 a second, about 0.003 a frame, so the tolerance
        // covers a wait that ends a frame or two off.
        EXPECT_NEAR(node->scaleX(), scale, 0.01) << "at " << at;
        EXPECT_FLOAT_EQ(node->scaleX(), node->scaleY());
    }
}

}  // namespace
