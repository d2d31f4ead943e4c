// Pictures: trimmed to their visible pixels with the logical size kept, a
// missing or broken file reported once and drawn as nothing, and how the
// drawing lands on a letter-boxed output.

#include "engine/sdl/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine_test_support.h"
#include "recording_renderer.h"

namespace engine_tests {
namespace {

using namespace engine;

TEST_F(EngineTest, PicturesKeepTheirSizeButOnlyTheirVisiblePixels) {
    makePicture("blob.png", 20, 10,
                [](int x, int y) { return x >= 5 && x < 9 && y >= 2 && y < 5 ? kRed : kClear; });
    auto t = eng().textures().get("blob.png");
    EXPECT_EQ(t->width, 20);
    EXPECT_EQ(t->height, 10);
    EXPECT_EQ(t->trim.x, 5);
    EXPECT_EQ(t->trim.y, 2);
    EXPECT_EQ(t->trim.width, 4);
    EXPECT_EQ(t->trim.height, 3);
    EXPECT_EQ(t->pixels, std::vector<uint32_t>(12, kRed));
    EXPECT_FALSE(t->opaque);
    EXPECT_EQ(eng().textures().bytesHeld(), 48u);
    EXPECT_EQ(eng().textures().get("blob.png"), t);  // cached

    makeSolid("solid.png", 3, 2, kGreen);
    EXPECT_TRUE(eng().textures().get("solid.png")->opaque);

    makeSolid("clear.png", 640, 1096, kClear);
    auto clear = eng().textures().get("clear.png");
    EXPECT_TRUE(clear->empty());
    EXPECT_EQ(clear->width, 640);
    auto sprite = Sprite::create("clear.png");
    EXPECT_EQ(sprite->contentSize(),
              (Vec2{640, 1096}));  // hit rectangles still see the layer's size
}

TEST_F(EngineTest, AMissingOrBrokenPictureIsLoggedOnceAndDrawsNothing) {
    writeAsset("broken.png", "not a picture at all");
    for (const std::string file : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(file);
        Scene* scene = runEmpty();
        Sprite* a = scene->addChild(Sprite::create(file));
        scene->addChild(Sprite::create(file));
        EXPECT_EQ(loggedTimes("cannot load picture " + file + ": "), 1);
        ASSERT_NE(a->texture(), nullptr);
        EXPECT_TRUE(a->texture()->empty());
        EXPECT_EQ(a->contentSize(), (Vec2{0, 0}));
        EXPECT_EQ(a->picture(), file);
        RecordingRenderer r;
        eng().setFrameStatsVisible(false);
        eng().core().render(r);
        EXPECT_TRUE(r.drawn.empty());
        EXPECT_TRUE(eng().shot(root_ + "/shot.png"));
        start();
    }
}

TEST(Viewport, ShowAllScalesUniformlyAndCentres) {
    const struct {
        int w, h;
        float scale, offsetX, offsetY;
    } cases[] = {
        {640, 1096, 1, 0, 0},
        {1280, 1096, 1, 320, 0},
        {320, 548, 0.5f, 0, 0},
        {1080, 1920, 1.6875f, 0, 35.25f},
        {1096, 640, 640.0f / 1096, (1096 - 640 * 640.0f / 1096) / 2, 0},
    };
    for (const auto& c : cases) {
        const auto v = sdl::Viewport::showAll(c.w, c.h, {640, 1096});
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(v.offsetX, c.offsetX, 1e-3);
        EXPECT_NEAR(v.offsetY, c.offsetY, 1e-3);
        const Vec2 p = v.toPixels({100, 200});
        const Vec2 back = v.toDesign(p.x, p.y);
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
}

class DrawingTest : public EngineTest {
protected:
    uint32_t at(sdl::OffscreenTarget& target, Vec2 design) {
        const Vec2 p = target.renderer().viewport().toPixels(design);
        return target.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) | 0xFF;
    }
    void draw(sdl::OffscreenTarget& target) {
        target.renderer().beginFrame(target.width(), target.height(), {640, 1096});
        eng().core().render(target.renderer());
    }
};

TEST_F(DrawingTest, PicturesLandWhereTheirNodesSayTurnedClockwise) {
    // Left half red, right half blue, with a transparent margin that the
    // trim removes.
    makePicture("flag.png", 44, 24, [](int x, int y) {
        if (x < 2 || x >= 42 || y < 2 || y >= 22) return kClear;
        return x < 22 ? kRed : kBlue;
    });
    eng().setFrameStatsVisible(false);
    Scene* scene = runEmpty();
    Sprite* plain = scene->addChild(Sprite::create("flag.png"));
    plain->setPosition(100, 100);
    Sprite* turned = scene->addChild(Sprite::create("flag.png"));
    turned->setPosition(320, 548);
    turned->setRotation(90);
    Sprite* mirrored = scene->addChild(Sprite::create("flag.png"));
    mirrored->setPosition(500, 900);
    mirrored->setScale(-2, 2);
    auto target = sdl::OffscreenTarget::create(640, 1096);
    ASSERT_NE(target, nullptr);
    draw(*target);
    const struct {
        const char* what;
        Vec2 at;
        uint32_t colour;
    } cases[] = {
        {"plain left", {90, 100}, kRed},      {"plain right", {110, 100}, kBlue},
        {"plain margin", {100, 112}, 0xFF},   {"turned top", {320, 558}, kRed},
        {"turned bottom", {320, 538}, kBlue}, {"mirrored left", {470, 900}, kBlue},
        {"mirrored right", {530, 900}, kRed}, {"nothing", {320, 100}, 0xFF},
    };
    for (const auto& c : cases) EXPECT_EQ(at(*target, c.at), c.colour) << c.what;
}

TEST_F(DrawingTest, NothingShowsInTheLetterBoxBars) {
    makeSolid("wide.png", 800, 100, kGreen);
    eng().setFrameStatsVisible(false);
    Scene* scene = runEmpty();
    scene->addChild(Sprite::create("wide.png"))->setPosition(320, 548);
    auto target = sdl::OffscreenTarget::create(1280, 1096);
    ASSERT_NE(target, nullptr);
    draw(*target);
    EXPECT_EQ(target->pixel(330, 548) | 0xFF, kGreen);  // inside the design area
    EXPECT_EQ(target->pixel(310, 548) | 0xFF, 0xFFu);   // the left bar
    EXPECT_EQ(target->pixel(970, 548) | 0xFF, 0xFFu);   // the right bar
}

TEST_F(DrawingTest, OpacityAndTintReachThePicture) {
    makeSolid("white.png", 20, 20, 0xFFFFFFFF);
    eng().setFrameStatsVisible(false);
    Scene* scene = runEmpty();
    Sprite* grey = scene->addChild(Sprite::create("white.png"));
    grey->setPosition(100, 100);
    grey->setColor({128, 128, 128});
    Sprite* faint = scene->addChild(Sprite::create("white.png"));
    faint->setPosition(200, 100);
    faint->setOpacity(64);
    auto target = sdl::OffscreenTarget::create(640, 1096);
    draw(*target);
    const uint32_t g = at(*target, {100, 100});
    EXPECT_NEAR(static_cast<int>(g >> 24), 128, 2);
    const uint32_t f = at(*target, {200, 100});
    EXPECT_NEAR(static_cast<int>(f >> 24), 64, 2);
}

}  // namespace
}  // namespace engine_tests
