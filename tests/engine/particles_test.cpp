// Particle systems: the explosion preset the star burst relies on, freezing
// with the tree, trails, and definition files good and bad.

#include "engine/particles.h"

#include "engine/actions.h"
#include "engine_test_support.h"
#include "recording_renderer.h"

namespace engine_tests {
namespace {

using namespace engine;

TEST(ParticlePreset, ExplosionHasTheValuesTheBurstReliesOn) {
    const ParticleSettings s = explosionPreset(300);
    EXPECT_EQ(s.maxParticles, 300);
    EXPECT_DOUBLE_EQ(s.emitSeconds, 0.1);
    EXPECT_EQ(s.gravity, (Vec2{0, 0}));
    EXPECT_EQ(s.speed, 70);
    EXPECT_EQ(s.speedVariance, 40);
    EXPECT_EQ(s.radialAccel, 0);
    EXPECT_EQ(s.tangentialAccel, 0);
    EXPECT_EQ(s.lifeVariance, 2);
    EXPECT_EQ(s.startSizeVariance, 10);
    EXPECT_EQ(s.positionVariance, (Vec2{0, 0}));
    // The alpha variance of 0 is what lets the burst test expect one opacity for every particle.
    for (const Color4F& v : {s.startColorVariance, s.endColorVariance}) {
        EXPECT_EQ(v.r, 0.5f);
        EXPECT_EQ(v.g, 0.5f);
        EXPECT_EQ(v.b, 0.5f);
        EXPECT_EQ(v.a, 0.0f);
    }
}

class ParticlesTest : public EngineTest {
protected:
    // The base class sets up the engine first, as the steps after it use it. The picture must
    // exist before a system names it as its texture.
    void SetUp() override {
        EngineTest::SetUp();
        makeSolid("star.png", 8, 8, 0xFFFFFFFF);
        scene = runEmpty();
        eng().setFrameStatsVisible(false);
    }
    // The star burst as the game sets it up.
    ParticleSystem* burst() {
        // The scene takes ownership and the raw pointer stays valid while the system is its child.
        // The life variance of 2 s comes from the preset and is kept, so it far outweighs the life
        // of 0.006 s set here. Stopping at once keeps the burst silent until a test calls restart.
        auto p = ParticleSystem::explosion(300);
        p->setTexture("star.png");
        p->settings().life = 0.006f;
        p->settings().startColor = {128, 128, 128, 0.6f};
        p->settings().endColor = {128, 128, 128, 0.6f};
        p->setPosition(320, 528);
        ParticleSystem* raw = scene->addChild(std::move(p), 5);
        raw->stop();
        return raw;
    }
    // Draws the tree once into a recorder and keeps only the points, in drawing order, so nothing
    // else in the scene gets into the counts.
    std::vector<Drawn> points() {
        RecordingRenderer r;
        eng().core().render(r);
        std::vector<Drawn> out;
        for (const auto& d : r.drawn) {
            if (d.what == "point") out.push_back(d);
        }
        return out;
    }
    Scene* scene = nullptr;
};

TEST_F(ParticlesTest, TheBurstEmitsItsParticlesWithinATenthOfASecondAndTheyFade) {
    ParticleSystem* p = burst();
    eng().frames(3);
    EXPECT_EQ(p->particleCount(), 0);  // stopped at once: nothing until the flash
    p->restart();
    eng().frames(6);
    EXPECT_TRUE(p->isActive());  // until the game stops it
    const int alive = p->particleCount();
    // Lives of 0.006 s +- 2 s clamped at 0: about half are gone at once.
    EXPECT_GT(alive, 60);
    EXPECT_LT(alive, 240);
    for (const Drawn& d : points()) {
        // The colour variance of 0.5 cannot bring 128 below 1, so the clamped colour is exactly
        // white whatever the random draw.
        EXPECT_EQ(d.color, (Color3{255, 255, 255}));  // 128 on the 0..1 scale is full intensity
        EXPECT_NEAR(d.opacity, 153, 1);               // 0.6 alpha
    }
    // The longest life is 0.006 + 2 = 2.006 s, so 2.1 s outlasts even the last particle emitted.
    // Reaching 0 without a stop also shows that emission ended by itself.
    eng().advance(2.1);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticlesTest, EmissionEndsAfterItsTime) {
    ParticleSystem* p = burst();
    p->settings().life = 0.04f;  // gone in the third frame of its life
    p->settings().lifeVariance = 0;
    p->restart();
    eng().frames(6);
    // 300 particles over 0.1 s at 60 frames a second are 50 a frame. Only those of the fifth and
    // sixth frames are still alive, hence 100.
    EXPECT_EQ(p->particleCount(), 100);
    eng().frames(2);
    // Both remaining batches have run out by now; had emission gone on, the count would have
    // stayed at 100.
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticlesTest, ARecursiveStopFreezesParticles) {
    ParticleSystem* p = burst();
    p->settings().life = 1;
    p->settings().lifeVariance = 0;
    p->restart();
    eng().frames(3);
    // Unlike stop(), which ends emission but lets living particles go on, this also halts their
    // ageing and movement.
    scene->stopAllRecursive();
    const int frozen = p->particleCount();
    const auto before = points();
    // Three seconds is three times the life set above, so particles that still aged would all be
    // gone.
    eng().advance(3);
    EXPECT_EQ(p->particleCount(), frozen);
    const auto after = points();
    // This must be an ASSERT: the loop below indexes both vectors by the size of the first.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].at, after[i].at);
    p->restart();  // a restart of a frozen system leaves it frozen
    eng().frames(3);
    // The restart dropped the frozen particles, and the frames after it emit none to replace them.
    EXPECT_EQ(p->particleCount(), 0);
}

// A spray hidden at its tool's home must not be found there, still
// flowing, when the tool is picked up.
TEST_F(ParticlesTest, AHiddenSystemEmitsNothingAndItsOldParticlesLiveOut) {
    ParticleSettings s;
    s.maxParticles = 50;
    // At 60 frames a second this is one particle a frame, so the counts below equal the frames
    // spent emitting. A life of 0.5 s is 30 frames, so none dies during the first 20.
    s.emissionRate = 60;
    s.life = 0.5f;
    s.texture = "star.png";
    ParticleSystem* p = scene->addChild(std::make_unique<ParticleSystem>(s));
    eng().frames(10);
    EXPECT_EQ(p->particleCount(), 10);
    scene->setVisible(false);  // hidden through its parent
    eng().frames(10);
    EXPECT_EQ(p->particleCount(), 10) << "nothing new while hidden";
    eng().advance(0.5);
    EXPECT_EQ(p->particleCount(), 0) << "the old ones lived out their life";
    scene->setVisible(true);
    eng().frames(3);
    // Exactly 3: the time spent hidden is not made up for with a burst of owed particles.
    EXPECT_EQ(p->particleCount(), 3) << "shown again, it flows from the emitter at once";
}

TEST_F(ParticlesTest, EmittedParticlesStayWhereTheyLeftTheEmitter) {
    ParticleSettings s;
    s.maxParticles = 10;
    s.emissionRate = 60;
    s.life = 10;
    s.texture = "star.png";
    ParticleSystem* p = scene->addChild(std::make_unique<ParticleSystem>(s));
    p->setPosition(100, 100);
    eng().frame();
    p->setPosition(300, 100);
    eng().frame();
    const auto drawn = points();
    ASSERT_EQ(drawn.size(), 2u);
    // The first particle keeps the place where the emitter stood in the first frame, though the
    // emitter has moved since. The settings here give particles no motion of their own, so the
    // comparison can be exact.
    EXPECT_EQ(drawn[0].at, (Vec2{100, 100}));
    EXPECT_EQ(drawn[1].at, (Vec2{300, 100}));
    p->stop();
    eng().frames(5);
    EXPECT_EQ(p->particleCount(), 2);
}

TEST_F(ParticlesTest, ADefinitionFileSetsEveryKeyItNames) {
    writeAsset("drops.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>120</integer>
  <key>emitSeconds</key><real>-1</real>
  <key>emissionRate</key><real>40</real>
  <key>angle</key><real>270</real>
  <key>speedVariance</key><integer>12</integer>
  <key>gravityY</key><real>-300.5</real>
  <key>positionVarianceX</key><real>6</real>
  <key>startColor</key><array><real>0.2</real><real>0.4</real><real>1</real><real>0.8</real></array>
  <key>texture</key><string>star.png</string>
  <key>additive</key><true/>
  <key>somethingElse</key><string>ignored</string>
</dict></plist>)");
    auto p = ParticleSystem::fromFile("drops.plist");
    // The reference stays good after the move into the scene below, which moves only the pointer
    // and not the system.
    const ParticleSettings& s = p->settings();
    EXPECT_EQ(s.maxParticles, 120);
    EXPECT_EQ(s.emitSeconds, -1);
    EXPECT_EQ(s.emissionRate, 40);
    EXPECT_EQ(s.angle, 270);
    EXPECT_EQ(s.speedVariance, 12);
    // Only gravityY is named in the file, so x keeps its default of 0.
    EXPECT_EQ(s.gravity, (Vec2{0, -300.5f}));
    EXPECT_EQ(s.positionVariance, (Vec2{6, 0}));
    EXPECT_EQ(s.startColor.g, 0.4f);
    EXPECT_EQ(s.startColor.a, 0.8f);
    EXPECT_EQ(s.texture, "star.png");
    EXPECT_TRUE(s.additive);
    EXPECT_EQ(s.life, ParticleSettings{}.life);  // not named: the default
    // The unknown key is skipped without making the whole file fail.
    EXPECT_FALSE(logged("cannot load"));
    ParticleSystem* raw = scene->addChild(std::move(p));
    eng().frames(30);
    // 40 a second is two thirds of a particle a frame, so the fractions must carry over: 30 frames
    // give 0.5 s x 40 = 20. An emitSeconds of -1 sets no end to the emission.
    EXPECT_EQ(raw->particleCount(), 20);
}

TEST_F(ParticlesTest, AMalformedDefinitionGivesAnEmptySystem) {
    const struct {
        const char* what;
        const char* body;
    } cases[] = {
        {"not XML", "<plist><dict><key>maxParticles"},
        {"not a property list", "<html><body/></html>"},
        {"text for a number", "<key>speed</key><string>fast</string>"},
        {"negative count", "<key>maxParticles</key><integer>-1</integer>"},
        {"absurd count", "<key>maxParticles</key><integer>10001</integer>"},
        {"fractional count", "<key>maxParticles</key><real>2.5</real>"},
        {"three colour channels",
         "<key>endColor</key><array><real>1</real><real>1</real><real>1</real></array>"},
        {"a key without value", "<key>maxParticles</key>"},
        {"a value without key", "<integer>3</integer>"},
        {"not a number", "<key>life</key><real>nan</real>"},
        {"bool as text", "<key>additive</key><string>yes</string>"},
    };
    // Bodies that are not whole documents are put between a valid maxParticles of 50 and a valid
    // texture. A loader that kept what it had read before the error would then show 50 below
    // instead of 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case logs the same message, so an earlier one must not count for this case.
        eng().clearEvents();
        std::string text = c.body;
        if (text.rfind("<plist", 0) != 0 && text.rfind("<html", 0) != 0) {
            text = "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>50</integer>" +
                   text + "<key>texture</key><string>star.png</string></dict></plist>";
        }
        writeAsset("bad.plist", text);
        ParticleSystem* p = scene->addChild(ParticleSystem::fromFile("bad.plist"));
        EXPECT_TRUE(logged("cannot load particles bad.plist: "));
        EXPECT_EQ(p->settings().maxParticles, 0);
        p->restart();
        eng().frames(3);
        EXPECT_EQ(p->particleCount(), 0);
    }
    // A missing file is reported like a malformed one, and nothing is thrown.
    ParticleSystem::fromFile("nowhere.plist");
    EXPECT_TRUE(logged("cannot load particles nowhere.plist: "));
}

}  // namespace
}  // namespace engine_tests
