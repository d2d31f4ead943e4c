// What a frame draws and sounds: visible nodes only, the statistics switch,
// shots, and sounds that cannot be played.

#include <SDL_image.h>

#include "engine/sprite.h"
#include "engine_test_support.h"
#include "recording_renderer.h"

namespace engine_tests {
namespace {

using namespace engine;

TEST_F(EngineTest, OnlyVisibleNodesDrawAndAHiddenParentHidesItsChildren) {
    for (const char* f : {"back.png", "front.png", "child.png", "under.png"}) makeSolid(f, 4, 4);
    Scene* scene = runEmpty();
    Sprite* front = scene->addChild(Sprite::create("front.png"), 2);
    scene->addChild(Sprite::create("back.png"), 1);
    front->addChild(Sprite::create("child.png"));
    front->addChild(Sprite::create("under.png"), -1);
    eng().setFrameStatsVisible(false);
    RecordingRenderer all;
    eng().core().render(all);
    EXPECT_EQ(all.files(),
              (std::vector<std::string>{"back.png", "under.png", "front.png", "child.png"}));
    // files() lists textures and passes over rectangles, which is what the statistics are drawn
    // as, so only the total count can reveal an overlay.
    EXPECT_TRUE(all.drawn.size() == 4u) << "no overlay while the statistics are off";
    front->setVisible(false);
    RecordingRenderer some;
    eng().core().render(some);
    EXPECT_EQ(some.files(), (std::vector<std::string>{"back.png"}));
}

TEST_F(EngineTest, FrameStatisticsShowOnlyWhenSwitchedOn) {
    runEmpty();
    eng().frame();
    eng().setFrameStatsVisible(true);
    RecordingRenderer on;
    eng().core().render(on);
    // Without this check, an empty recording would let the loop below pass without testing
    // anything.
    EXPECT_FALSE(on.drawn.empty());
    for (const Drawn& d : on.drawn) {
        EXPECT_EQ(d.what, "rect");
        // Design coordinates start at the bottom left with y upwards, so bounding the right and
        // top edges keeps each rectangle within 120 by 22.
        EXPECT_LE(d.rect.x + d.rect.width, 120);  // in the bottom-left corner
        EXPECT_LE(d.rect.y + d.rect.height, 22);
    }
    eng().setFrameStatsVisible(false);
    RecordingRenderer off;
    eng().core().render(off);
    // The scene is empty, so the rectangles recorded earlier can only have come from the
    // statistics.
    EXPECT_TRUE(off.drawn.empty());
}

TEST_F(EngineTest, AShotIsTheDesignAreaAsAPicture) {
    makeSolid("dot.png", 10, 10, kBlue);
    eng().setFrameStatsVisible(false);
    runEmpty()->addChild(Sprite::create("dot.png"))->setPosition(600, 1000);
    const std::string path = root_ + "/shot.png";
    ASSERT_TRUE(eng().shot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converting to one known format makes each pixel a single 0xRRGGBBAA word that compares
    // directly with kBlue, however the picture file stores it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 1096);
    auto pixel = [s](int x, int y) {
        // The pitch is in bytes, so the row offset is added before the cast to 32-bit pixels.
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                 y * s->pitch)[x];
    };
    // Design y counts up from the bottom, picture rows count down from the top: y 1000 is row 96.
    EXPECT_EQ(pixel(600, 1096 - 1000), kBlue);
    // Where nothing was drawn, the shot is opaque black, not transparent.
    EXPECT_EQ(pixel(300, 300), 0x000000FFu);
    SDL_FreeSurface(s);
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(eng().shot("/nonexistent-folder/shot.png"));
}

// The engine has no size of its own: a game of another shape gets shots and
// fades of its shape.
TEST_F(EngineTest, TheDesignAreaIsTheOneTheGameGives) {
    headless::Options options;
    options.app = {"a small game", {200, 300}};
    auto small = headless::HeadlessEngine::create(options);
    install(small.get());
    EXPECT_EQ(small->view().designSize, (Vec2{200, 300}));
    small->director().run(std::make_unique<Scene>("A"));
    small->director().replace(std::make_unique<Scene>("B"), 1.0);
    small->setFrameStatsVisible(false);
    // A quarter of the way into the one-second replacement, the fade is still running and its
    // rectangle is drawn last, over the scene.
    small->advance(0.25);
    RecordingRenderer fading;
    small->core().render(fading);
    ASSERT_FALSE(fading.drawn.empty());
    EXPECT_EQ(fading.drawn.back().what, "rect");
    EXPECT_EQ(fading.drawn.back().rect.width, 200);
    EXPECT_EQ(fading.drawn.back().rect.height, 300);
    const std::string path = root_ + "/small.png";
    ASSERT_TRUE(small->shot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 200);
    EXPECT_EQ(loaded->h, 300);
    SDL_FreeSurface(loaded);
    small.reset();
    // The engine installed above is gone by now, so the fixture's own is put back for whatever
    // runs after this test.
    install(&eng());
}

TEST_F(EngineTest, ASoundThatCannotBePlayedIsLoggedOnceAndStillTraced) {
    writeAsset("m_here.mp3", "ID3 a tagged sound");
    eng().audio().playEffect("m_gone.mp3");
    eng().audio().playEffect("m_gone.mp3", true);
    eng().audio().playMusic("m_gone.mp3", true);
    eng().audio().playEffect("m_here.mp3");
    // Three requests for the missing sound, two as an effect and one as music, share a single
    // warning.
    EXPECT_EQ(loggedTimes("cannot play sound m_gone.mp3"), 1);
    EXPECT_FALSE(logged("m_here.mp3"));
    std::vector<std::string> played;
    for (const auto& e : eng().events()) {
        if (e.type == "effect" || e.type == "music")
            played.push_back(e.type + " " + e.name + (e.loop ? " loop" : ""));
    }
    // The trace records what was asked for, in call order and with the loop flag, whether or not
    // the sound could be played.
    EXPECT_EQ(played, (std::vector<std::string>{"effect m_gone.mp3", "effect m_gone.mp3 loop",
                                                "music m_gone.mp3 loop", "effect m_here.mp3"}));
}

TEST_F(EngineTest, TheLogReachesTheSinkAndTheEvents) {
    std::vector<std::string> sunk;
    eng().core().setLogSink([&](const std::string& line) { sunk.push_back(line); });
    eng().log("hello");
    eng().textures().get("absent.png");
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_EQ(sunk[0], "hello");
    EXPECT_TRUE(logged("hello"));
    // rfind from position 0 matches only at the start of the line; the reason after the colon is
    // left open.
    EXPECT_EQ(sunk[1].rfind("cannot load picture absent.png: ", 0), 0u);
}

}  // namespace
}  // namespace engine_tests
