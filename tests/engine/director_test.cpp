// The scene runner: fades, what happens to input and to requests while a
// hand-over is under way, when the old scene goes, and the frame loop.

#include <fstream>
#include <iterator>
#include <map>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine_test_support.h"
#include "recording_renderer.h"

namespace engine_tests {
namespace {

using namespace engine;

// A scene that says when it is released, with a node that moves 1 point a
// frame and a listener that records touches.
struct Tracked {
    std::unique_ptr<Scene> scene;
    // `raw` and `mover` stay usable after `scene` has been moved into the director, but only until
    // the director releases the scene.
    Scene* raw = nullptr;
    Node* mover = nullptr;
};

class DirectorTest : public EngineTest {
protected:
    Tracked make(const std::string& name) {
        Tracked t;
        t.scene = std::make_unique<Scene>(name);
        t.raw = t.scene.get();
        // Being a child of the scene, the watch is destroyed along with it, and its destructor
        // then notes the name. That shows the real end of the scene, not just that another one
        // runs.
        struct Watch final : Node {
            std::vector<std::string>* released;
            std::string name;
            ~Watch() override { released->push_back(name); }
        };
        auto watch = std::make_unique<Watch>();
        watch->released = &released;
        watch->name = name;
        t.raw->addChild(std::move(watch));
        t.mover = t.raw->addChild(std::make_unique<Node>());
        // 600 points in 10 seconds at 60 frames a second is 1 point a frame, so the mover's x
        // counts the frames in which its scene's actions ran.
        t.mover->run(moveTo(10.0, {600, 0}));
        TouchListener l;
        // Returning true claims the touch, which is what entitles the listener to its end. The
        // name is captured by copy because the listener outlives this call.
        l.began = [this, name](const Touch&) {
            touches.push_back(name + " began");
            return true;
        };
        l.ended = [this, name](const Touch&) { touches.push_back(name + " ended"); };
        t.raw->addTouchListener(l);
        t.raw->addKeyListener([this, name](Key) { touches.push_back(name + " key"); });
        return t;
    }
    std::vector<std::string> released;
    std::vector<std::string> touches;
};

TEST_F(DirectorTest, AFadeAnimatesBothScenesThenReleasesTheOldOne) {
    Tracked a = make("A");
    Tracked b = make("B");
    eng().director().run(std::move(a.scene));
    eng().frames(10);
    // The frame that starts the fade still belongs to A alone, which moves from 10 to 11 while B
    // stays at 0. The 60 frames after it are the fade: 59 bring A to 70 and B to 59, and the last
    // one releases A.
    eng().director().replace(std::move(b.scene), 1.0);
    EXPECT_FALSE(eng().director().isFading());  // it starts at the end of the frame
    eng().frame();
    EXPECT_TRUE(eng().director().isFading());
    EXPECT_EQ(eng().director().runningScene(), b.raw);
    EXPECT_NEAR(a.mover->position().x, 11 * 1.0, 1e-3);
    EXPECT_EQ(b.mover->position().x, 0);
    eng().frames(59);
    EXPECT_TRUE(released.empty());
    EXPECT_NEAR(a.mover->position().x, 70, 1e-3);  // still moving in the last frame of the fade
    EXPECT_NEAR(b.mover->position().x, 59, 1e-3);
    eng().frame();
    EXPECT_EQ(released, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(eng().director().isFading());
}

TEST_F(DirectorTest, TheOldSceneGoesToBlackThenTheNewOneComesFromBlack) {
    makeSolid("a.png", 10, 10);
    makeSolid("b.png", 10, 10);
    eng().director().run(std::make_unique<Scene>("A"));
    eng().director().runningScene()->addChild(Sprite::create("a.png"));
    auto b = std::make_unique<Scene>("B");
    b->addChild(Sprite::create("b.png"));
    eng().director().replace(std::move(b), 1.0);
    eng().frame();
    struct Step {
        int frames;
        std::string shows;
        int black;
    };
    // One second of fade is 30 frames to black and 30 back. After 15 frames the black is 15/30 of
    // 255, about 128, and after 29 it is about 247. Two frames later, at 31, B shows under the
    // same 247; at 46 there is 14/30 left, which is 119. Frame 30 itself, where the pictures
    // change over, is stepped across.
    const Step steps[] = {{0, "a.png", 0},   {15, "a.png", 128}, {14, "a.png", 247},
                          {2, "b.png", 247}, {15, "b.png", 119}, {14, "b.png", 0}};
    eng().setFrameStatsVisible(false);
    for (const Step& s : steps) {
        eng().frames(s.frames);
        // A new recorder for each step, so that the list of files holds this step's drawing only.
        RecordingRenderer r;
        eng().core().render(r);
        EXPECT_EQ(r.files(), (std::vector<std::string>{s.shows})) << eng().frameCount();
        EXPECT_NEAR(r.fadeOpacity(), s.black, 1) << eng().frameCount();
    }
}

TEST_F(DirectorTest, AReplacementAskedWhileOneIsUnderWayIsDroppedAndLogged) {
    Tracked a = make("A");
    eng().director().run(std::move(a.scene));
    Tracked b = make("B");
    Tracked c = make("C");
    eng().director().replace(std::move(b.scene), 1.0);
    eng().director().replace(std::move(c.scene), 1.0);  // same frame: a second request
    // The dropped scene is destroyed within the call to replace, before any frame has run.
    EXPECT_EQ(released, (std::vector<std::string>{"C"}));
    eng().frames(30);
    Tracked d = make("D");
    // The outgoing scene's actions keep running during the fade, so a request can still come from
    // there. The action holds a reference to `d`, which has to stay in scope until it has run.
    a.mover->run(
        call([&] { eng().director().replace(std::move(d.scene), 0.5); }));  // during the fade
    eng().frame();
    EXPECT_EQ(released, (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(eng().director().runningScene(), b.raw);
    EXPECT_EQ(loggedTimes("dropped"), 2);
    // The fade needs 1 frame to start and 60 to run; 30 + 1 + 40 is past that, so A is gone and
    // neither dropped scene has come up later.
    eng().frames(40);
    EXPECT_EQ(eng().director().runningScene(), b.raw);
    EXPECT_EQ(released, (std::vector<std::string>{"C", "D", "A"}));
    std::vector<std::pair<std::string, double>> scenes;
    // Only hand-overs that took place leave a scene event, with the length of their fade; C and D
    // must not appear.
    for (const auto& e : eng().events()) {
        if (e.type == "scene") scenes.emplace_back(e.name, e.fade);
    }
    EXPECT_EQ(scenes, (std::vector<std::pair<std::string, double>>{{"A", 0}, {"B", 1.0}}));
}

TEST_F(DirectorTest, NoInputReachesEitherSceneDuringAFade) {
    Tracked a = make("A");
    Tracked b = make("B");
    eng().director().run(std::move(a.scene));
    eng().director().replace(std::move(b.scene), 1.0);
    eng().touchDown({5, 5});  // asked for but not yet begun: already on its way out
    // The first of these frames starts the fade and the second is inside it, so the key and the
    // touches that follow arrive in the middle of the hand-over.
    eng().frames(2);
    eng().key(Key::Back);
    eng().touchUp({5, 5});
    eng().touchDown({5, 5});
    eng().touchUp({5, 5});
    EXPECT_TRUE(touches.empty());
    // Together with the 2 frames above this makes 62, one more than the 61 the hand-over takes, so
    // B now gets input as usual.
    eng().frames(60);
    eng().touchDown({5, 5});
    eng().touchUp({5, 5});
    eng().key(Key::Back);
    EXPECT_EQ(touches, (std::vector<std::string>{"B began", "B ended", "B key"}));
}

TEST_F(DirectorTest, ATouchClaimedByTheOutgoingSceneGetsNoMoreEvents) {
    Tracked a = make("A");
    Tracked b = make("B");
    eng().director().run(std::move(a.scene));
    eng().touchDown({5, 5});
    // With a fade of 0 a single frame is enough to swap the scenes and release A.
    eng().director().replace(std::move(b.scene), 0);
    eng().frame();
    EXPECT_EQ(released, (std::vector<std::string>{"A"}));
    // The listener that claimed this touch went with A. The end must reach neither it nor B, which
    // never saw the touch begin; only the new touch is B's.
    eng().touchUp({5, 5});
    eng().touchDown({6, 6});
    EXPECT_EQ(touches, (std::vector<std::string>{"A began", "B began"}));
}

TEST_F(DirectorTest, AHandOverFromATouchHandlerStopsTheTouchThere) {
    Tracked a = make("A");
    eng().director().run(std::move(a.scene));
    Tracked b = make("B");
    TouchListener above;
    // The handler claims the touch and asks for a hand-over in the same call. The claim would
    // normally bring it the end of the touch, but the request cuts that off.
    above.began = [&](const Touch&) {
        eng().director().replace(std::move(b.scene), 1.0);
        return true;
    };
    above.ended = [&](const Touch&) { touches.push_back("above ended"); };
    // The node added at 1 is asked before the scene's own listener. That listener would otherwise
    // note "A began", so the empty list also shows that the touch went no further down.
    a.raw->addChild(std::make_unique<Node>(), 1)->addTouchListener(above);
    eng().touchDown({1, 1});
    eng().touchUp({1, 1});
    EXPECT_TRUE(touches.empty());
}

TEST_F(DirectorTest, TheLoopStoppedInTheBackgroundLosesNoTimeAndJumpsNone) {
    Tracked a = make("A");
    eng().director().run(std::move(a.scene));
    eng().frames(30);
    eng().background();
    EXPECT_FALSE(eng().isLoopRunning());
    // With the loop stopped, these 5 seconds run no frames: the time stays at 30/60 = 0.5 and the
    // mover at 30.
    eng().advance(5.0);
    EXPECT_NEAR(eng().time(), 0.5, 1e-9);
    EXPECT_NEAR(a.mover->position().x, 30, 1e-3);
    eng().foreground();
    eng().frame();
    // The first frame after the return counts as one ordinary frame, 31/60, and does not catch up
    // on the time spent away.
    EXPECT_NEAR(eng().time(), 31.0 / 60, 1e-9);
    EXPECT_NEAR(a.mover->position().x, 31, 1e-3);
}

TEST_F(DirectorTest, BackgroundAndForegroundGoThroughTheApplication) {
    struct App final : Application {
        Engine* e = nullptr;
        std::vector<std::string> calls;
        bool onLaunched() override {
            calls.push_back("launched");
            e->director().run(std::make_unique<Scene>("First"));
            return true;
        }
        // The application itself stops and restarts the loop here; the engine only tells it of the
        // change. The three frames asked for in between therefore do not count, and frameCount
        // ends at 2.
        void onBackground() override {
            calls.push_back("background");
            e->stopLoop();
        }
        void onForeground() override {
            calls.push_back("foreground");
            e->startLoop();
        }
    } app;
    app.e = &eng();
    eng().launch(app);
    eng().background();
    eng().frames(3);
    eng().foreground();
    eng().frames(2);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launched", "background", "foreground"}));
    EXPECT_EQ(eng().frameCount(), 2);
    EXPECT_EQ(eng().director().runningScene()->name, "First");
}

TEST_F(DirectorTest, AdvanceRunsWholeFramesRoundedUp) {
    // Anything beyond a whole frame costs another one: 0.02 seconds is 1.2 frames and runs 2, and
    // 0.001 still runs 1. Exact multiples such as 1/60 and 2.5 must not gain a frame through
    // floating-point rounding, and 0 runs none.
    const struct {
        double seconds;
        int frames;
    } cases[] = {{1.0 / 60, 1}, {0.5, 30}, {2.5, 150}, {0.001, 1}, {0.02, 2}, {0, 0}};
    for (const auto& c : cases) {
        // Every case starts afresh, as the frame count would otherwise add up over the cases.
        start();
        eng().advance(c.seconds);
        EXPECT_EQ(eng().frameCount(), c.frames) << c.seconds;
    }
}

TEST_F(DirectorTest, AfterEndNothingMoves) {
    Tracked a = make("A");
    eng().director().run(std::move(a.scene));
    eng().frame();
    eng().director().end();
    eng().frames(5);
    EXPECT_TRUE(eng().director().hasEnded());
    // The mover stays at the 1 point it reached before the end; the five frames asked for
    // afterwards do not move it.
    EXPECT_NEAR(a.mover->position().x, 1, 1e-3);
}

// Builds a scene with one sprite per file, added in the order given. It is not yet handed to the
// director, so the sprites exist before the hand-over is asked for.
std::unique_ptr<Scene> sceneShowing(const std::string& name,
                                    const std::vector<std::string>& files) {
    auto scene = std::make_unique<Scene>(name);
    for (const std::string& f : files) scene->addChild(Sprite::create(f));
    return scene;
}

TEST_F(DirectorTest, WhenAFadeEndsOnlyPicturesStillInReachAreKept) {
    for (const char* f : {"a.png", "b.png", "both.png"}) makeSolid(f, 4, 4);
    std::map<std::string, std::weak_ptr<Texture>> first;
    // A weak pointer tells whether this very texture object is still alive without keeping it
    // alive. Loading the same file again would make another object, and the old pointer would stay
    // expired.
    auto keepWatch = [&](const char* f) { first[f] = eng().textures().get(f); };
    auto stillFirst = [&](const char* f) { return !first[f].expired(); };
    auto handOver = [&](std::unique_ptr<Scene> s) {
        eng().director().replace(std::move(s), 1.0);
        // One frame to start the fade and 60 to run it, so the old scene has been released when
        // this returns.
        eng().frames(61);
    };

    eng().director().run(sceneShowing("A", {"a.png", "both.png"}));
    for (const char* f : {"a.png", "b.png", "both.png"}) keepWatch(f);
    handOver(sceneShowing("B", {"b.png", "both.png"}));
    EXPECT_FALSE(stillFirst("a.png")) << "nothing in reach shows it";
    EXPECT_TRUE(stillFirst("both.png"));
    EXPECT_TRUE(stillFirst("b.png"));

    handOver(sceneShowing("A", {"a.png", "both.png"}));
    // B followed A before: its pictures wait for it.
    EXPECT_TRUE(stillFirst("b.png"));
    eng().director().replace(sceneShowing("B", {"b.png"}), 1.0);
    // One frame is enough, since B becomes the running scene as soon as the fade starts.
    eng().frame();
    auto* shown = dynamic_cast<Sprite*>(eng().director().runningScene()->children().front().get());
    ASSERT_NE(shown, nullptr);
    // Compares the objects, not the file names: B must be shown with the texture that was kept,
    // not with one loaded again.
    EXPECT_EQ(shown->texture(), first["b.png"].lock());
}

TEST_F(DirectorTest, PicturesDecodedAheadOfAHandOverChangeNothingTheGameSees) {
    makePicture("noise.png", 64, 64, [](int x, int y) { return (x * 7919u + y * 104729u) | 0xFF; });
    std::ifstream in(assets() + "/noise.png", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The first 80 bytes begin like a real picture and then break off, so the file is there but
    // loading it fails.
    writeAsset("cut.png", whole.substr(0, 80));
    std::vector<uint32_t> pixels[2];
    // The same hand-over is run twice and differs only in whether something was drawn before it.
    // The shot in the second run is what turns decoding ahead on.
    for (int drawing = 0; drawing < 2; ++drawing) {
        SCOPED_TRACE(drawing ? "drawn before: decoded ahead" : "never drawn before");
        start();
        eng().setFrameStatsVisible(false);
        runEmpty("A");
        if (drawing) {
            ASSERT_TRUE(eng().shot(root_ + "/first.png"));
        }
        eng().director().replace(sceneShowing("B", {"noise.png", "cut.png"}), 1.0);
        // The fade starts in the first frame and its middle comes 30 frames later, so after 45 the
        // next drawing shows B.
        eng().frames(45);  // past the middle of the fade; nothing drew B yet
        EXPECT_FALSE(logged("cut.png")) << "a fault is reported when the picture is first needed";
        // Taking the shot draws B, which needs both pictures for the first time. Now the fault has
        // to be logged, and once only, even if the picture was already tried ahead.
        ASSERT_TRUE(eng().shot(root_ + "/second.png"));
        EXPECT_EQ(loggedTimes("cannot load picture cut.png: "), 1);
        pixels[drawing] = eng().textures().get("noise.png")->pixels.rgba();
    }
    // Without the size check two empty pictures would compare equal and the test would pass with
    // nothing decoded.
    EXPECT_EQ(pixels[0].size(), 64u * 64);
    EXPECT_EQ(pixels[0], pixels[1]);
}

// A renderer that draws nothing and notes the pictures it was asked to copy.
struct CopyingRenderer final : Renderer {
    void drawTexture(Texture&, const Affine&, const DrawStyle&) override {}
    void drawPoint(Texture&, Vec2, float, float, const DrawStyle&) override {}
    void fillRect(const Rect&, Color3, uint8_t) override {}
    // Notes the file and copies nothing, so a test can tell which renderer was asked for a copy
    // and how often.
    std::size_t prepare(Texture& t) override {
        copied.push_back(t.file);
        return 1;
    }
    std::vector<std::string> copied;
};

// While the old scene fades out, the new one's renderer copies are made a
// few at a time: once a frame is shown, in the rest of its time, not while
// it is drawn.
TEST_F(DirectorTest, TheNextScenesCopiesAreMadeBetweenFramesWhileTheOldOneFadesOut) {
    makeSolid("b.png", 4, 4);
    // Two renderers keep the two moments apart: copies asked for while drawing land in one list,
    // those made between frames in the other.
    CopyingRenderer drawing, ahead;
    runEmpty("A");
    eng().core().render(drawing);  // something drew: hand-overs decode ahead
    eng().director().replace(sceneShowing("B", {"b.png"}), 1.0);
    eng().frame();
    // Loads the picture here, so the result does not depend on how far the decoding ahead has
    // come.
    eng().textures().get("b.png")->load();
    // Each round draws, uses the rest of the frame's time to copy ahead, then moves on. The 60
    // rounds cover the whole fade, including the half in which B is drawn.
    for (int i = 0; i < 60; ++i) {
        eng().core().render(drawing);
        eng().core().prepareAhead(ahead);
        eng().frame();
    }
    // The picture is copied once although the loop offers 60 chances, and drawing B never asks for
    // a copy itself.
    EXPECT_EQ(ahead.copied, std::vector<std::string>{"b.png"});
    EXPECT_TRUE(drawing.copied.empty());
}

}  // namespace
}  // namespace engine_tests
