// Pictures: known by their size at once and decoded when needed, trimmed to
// their visible pixels (tall shaped ones in bands) with the logical size
// kept, a missing or broken file reported once and drawn as nothing, and
// how the drawing lands on a letter-boxed output.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/pictures/picture_load.h"
#include "engine/sdl_drawing/offscreen_target.h"
#include "engine/sprite.h"
#include "engine_test_support.h"
#include "recording_renderer.h"

namespace engine_tests {
namespace {

using namespace engine;

// The pictures share one 4 by 3 visible block. Each check on an undecoded picture has to come
// before its load(), which fills in trim, pixels and opaque on the object that get() returned.
TEST_F(EngineTest, PicturesKeepTheirSizeButOnlyTheirVisiblePixels) {
    // Red and green columns in a transparent margin.
    makePicture("blob.png", 20, 10, [](int x, int y) {
        // Columns 5 to 8 and rows 2 to 4 are left visible, which gives the trim its 4 by 3 size:
        // 12 pixels out of 200.
        if (x < 5 || x >= 9 || y < 2 || y >= 5) return kClear;
        // The first visible column, 5, is odd, so each kept row starts with green.
        return x % 2 ? kGreen : kRed;
    });
    auto t = eng().textures().get("blob.png");
    EXPECT_EQ(t->width, 20);  // from the header: nothing decoded yet
    EXPECT_EQ(t->height, 10);
    EXPECT_FALSE(t->isLoaded());
    EXPECT_EQ(eng().textures().bytesHeld(), 0u);
    t->load();
    EXPECT_TRUE(t->isLoaded());
    EXPECT_EQ(t->trim.x, 5);
    EXPECT_EQ(t->trim.y, 2);
    EXPECT_EQ(t->trim.width, 4);
    EXPECT_EQ(t->trim.height, 3);
    const std::vector<uint32_t> columns{kGreen, kRed, kGreen, kRed, kGreen, kRed,
                                        kGreen, kRed, kGreen, kRed, kGreen, kRed};
    // The kept pixels run row by row with no margin between rows, so the four columns simply
    // repeat three times.
    EXPECT_EQ(t->pixels.rgba(), columns);
    // What is kept is all opaque, though the margin is not: three bytes a pixel.
    EXPECT_TRUE(t->opaque);
    // 12 kept pixels at 3 bytes each make 36; the 188 margin pixels cost nothing.
    EXPECT_EQ(eng().textures().bytesHeld(), 36u);
    EXPECT_EQ(eng().textures().get("blob.png"), t);  // cached

    // One soft pixel, and every pixel keeps its alpha.
    makePicture("soft.png", 20, 10, [](int x, int y) {
        if (x < 5 || x >= 9 || y < 2 || y >= 5) return kClear;
        // Alpha is the lowest byte, so 0x80 makes this pixel half transparent. It is the top left
        // one of the visible block and therefore index 0 once trimmed.
        if (x == 5 && y == 2) return 0x00FF0080u;
        return x % 2 ? kGreen : kRed;
    });
    auto soft = eng().textures().get("soft.png");
    soft->load();
    EXPECT_FALSE(soft->opaque);
    // The same 12 pixels now take 4 bytes each, 48 in all, because a single soft pixel makes the
    // whole picture keep alpha.
    EXPECT_EQ(soft->bytes(), 48u);
    EXPECT_EQ(soft->pixels[0], 0x00FF0080u);
    EXPECT_EQ(soft->pixels[1], kRed);

    makeSolid("solid.png", 3, 2, kGreen);
    auto solid = eng().textures().get("solid.png");
    solid->load();
    EXPECT_TRUE(solid->opaque);

    makeSolid("clear.png", 640, 1096, kClear);
    auto clear = eng().textures().get("clear.png");
    clear->load();
    // With no visible pixel the trim leaves nothing to keep, yet width still gives the file's 640:
    // empty() speaks of pixels, not of the logical size.
    EXPECT_TRUE(clear->empty());
    EXPECT_EQ(clear->width, 640);
    auto sprite = Sprite::create("clear.png");
    EXPECT_EQ(sprite->contentSize(),
              (Vec2{640, 1096}));  // hit rectangles still see the layer's size
}

// One file is absent and the other is there but is no picture; both must end in the same harmless
// state, an empty texture that sprites can hold and the renderers can skip.
TEST_F(EngineTest, AMissingOrBrokenPictureIsLoggedOnceAndDrawsNothing) {
    writeAsset("broken.png", "not a picture at all");
    for (const std::string file : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(file);
        Scene* scene = runEmpty();
        Sprite* a = scene->addChild(Sprite::create(file));
        // A second sprite asks for the same file again, so the count of 1 below shows that the
        // failure is remembered and not reported per sprite.
        scene->addChild(Sprite::create(file));
        EXPECT_EQ(loggedTimes("cannot load picture " + file + ": "), 1);
        ASSERT_NE(a->texture(), nullptr);
        EXPECT_TRUE(a->texture()->empty());
        // Unlike a fully clear picture, a failed one has no header to take a size from, so its
        // sprite measures 0 by 0.
        EXPECT_EQ(a->contentSize(), (Vec2{0, 0}));
        // The sprite still knows the name it was asked for, though nothing was loaded under it.
        EXPECT_EQ(a->picture(), file);
        RecordingRenderer r;
        eng().setFrameStatsVisible(false);
        eng().core().render(r);
        EXPECT_TRUE(r.drawn.empty());
        EXPECT_TRUE(eng().shot(root_ + "/shot.png"));
        // The next file gets a fresh engine, so that its scene is at once the one shown.
        start();
    }
}

// A "T": a bar 200 wide over 64 rows, then a stem 20 wide for 192 rows.
// A red "T" (a green spot in its bar keeps it from being one colour): a bar
// 200 wide over 64 rows, then a stem 20 wide for 192 rows.
uint32_t tee(int x, int y) {
    if (x == 0 && y == 0) return kGreen;
    // The stem leaves 90 clear columns on either side of it, which a single bounding box would
    // have to keep.
    return y < 64 || (x >= 90 && x < 110) ? kRed : kClear;
}

// Trimming alone gains nothing here, since the bar spans the full width and the stem the full
// height: the box stays 200 by 256, or 51200 pixels. Cut in bands, only 12800 + 3840 = 16640
// remain.
TEST_F(EngineTest, ATallShapedPictureKeepsOnlyItsBands) {
    makePicture("tee.png", 200, 256, tee);
    auto t = eng().textures().get("tee.png");
    t->load();
    EXPECT_EQ(t->trim.width, 200);
    EXPECT_EQ(t->trim.height, 256);
    EXPECT_EQ(t->pixels.size(), 200u * 64 + 20u * 192);  // the bar and the stem, nothing beside
    const std::vector<uint32_t> kept = t->pixels.rgba();
    // One less than the kept total, for the green spot in the corner.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), kRed), 200 * 64 + 20 * 192 - 1);
    // The bands' areas must add up to exactly the number of stored pixels, as the store holds the
    // bands' pixels and nothing else.
    std::size_t covered = 0;
    for (const PixelRect& b : t->drawnBands())
        covered += static_cast<std::size_t>(b.width) * b.height;
    EXPECT_EQ(covered, t->pixels.size());
    // Flat red with one spot: kept in runs, under a byte a pixel.
    EXPECT_EQ(t->pixels.form(), PixelStore::Form::runs);
    EXPECT_LT(t->bytes(), kept.size());
}

// Whether a picture is of one colour is judged on its visible pixels: the clear margin around this
// one does not count, and a translucent colour qualifies like an opaque one.
TEST_F(EngineTest, APictureOfOneColourKeepsOnePixel) {
    makePicture("dim.png", 640, 1096,
                [](int x, int y) { return x < 600 && y > 10 ? 0x1A0E2EB3u : kClear; });
    auto t = eng().textures().get("dim.png");
    t->load();
    EXPECT_TRUE(t->uniform);
    EXPECT_EQ(t->pixels.rgba(), std::vector<uint32_t>{0x1A0E2EB3u});
    EXPECT_EQ(t->trim.width, 600);
    // Rows 11 to 1095 are visible, which is 1096 - 11 = 1085.
    EXPECT_EQ(t->trim.height, 1085);
}

// bandsOf() gets the first and last visible column of each row, both inclusive, and returns
// rectangles. Columns 10 to 59 over 40 rows thus become a band 50 wide and 40 high at x 10, y 0.
TEST(PictureBands, RowsAreCutWhereTheShapeChangesAndJoinedWhereItDoesNot) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> rows;  // visible columns per row; {1, 0}: none
        std::vector<PixelRect> bands;
    };
    // Gives n rows with the same visible columns; a first column beyond the last, as in (1, 0),
    // stands for a row with nothing visible.
    auto rows = [](int n, int from, int to) {
        return std::vector<std::pair<int, int>>(n, {from, to});
    };
    // The first list is taken by value, so the rows are appended to a copy and calls can be
    // nested.
    auto join = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A gap or a change of width does not always cut. The 32 empty rows between two blocks of 16
    // do, so the second band starts at 16 + 32 = 48. In the picture of only 24 rows, 8 empty rows
    // and a narrower end stay inside one band as wide as the widest row. Empty rows at the top are
    // dropped even from a small picture: 5 of 16 go, leaving a band at y 5 of height 11.
    const Case cases[] = {
        {"nothing visible", rows(40, 1, 0), {}},
        {"a block is one band", rows(40, 10, 59), {{10, 0, 50, 40}}},
        {"wide bar over a narrow stem",
         join(rows(32, 0, 199), rows(64, 90, 109)),
         {{0, 0, 200, 32}, {90, 32, 20, 64}}},
        {"an empty gap splits",
         join(join(rows(16, 0, 99), rows(32, 1, 0)), rows(16, 0, 99)),
         {{0, 0, 100, 16}, {0, 48, 100, 16}}},
        {"a small picture stays whole",
         join(join(rows(8, 0, 9), rows(8, 1, 0)), rows(8, 4, 5)),
         {{0, 0, 10, 24}}},
        {"transparent rows at the top are trimmed",
         join(rows(5, 1, 0), rows(11, 3, 4)),
         {{3, 5, 2, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pairs are split into two parallel lists, one entry per row in each, which is the
        // form bandsOf() takes.
        std::vector<int> minX, maxX;
        for (auto [from, to] : c.rows) {
            minX.push_back(from);
            maxX.push_back(to);
        }
        const auto bands = bandsOf(minX, maxX);
        // A wrong count ends the test here, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(bands.size(), c.bands.size());
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].x, c.bands[i].x) << i;
            EXPECT_EQ(bands[i].y, c.bands[i].y) << i;
            EXPECT_EQ(bands[i].width, c.bands[i].width) << i;
            EXPECT_EQ(bands[i].height, c.bands[i].height) << i;
        }
    }
}

// Both formats must give their size before any decoding, so the size checks stand ahead of load().
TEST_F(EngineTest, SizesComeFromTheHeaderOfPngAndJpegPictures) {
    makeSolid("wide.png", 33, 7, kBlue);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA8888);
    // kGreen goes in as a raw pixel value. That works because the surface is RGBA8888, the same
    // byte order as the test colours, with alpha lowest.
    SDL_FillRect(s, nullptr, kGreen);
    ASSERT_EQ(IMG_SaveJPG(s, (assets() + "/photo.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    const struct {
        const char* file;
        int w, h;
    } cases[] = {{"wide.png", 33, 7}, {"photo.jpg", 30, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto t = eng().textures().get(c.file);
        EXPECT_FALSE(t->isLoaded());
        EXPECT_EQ(t->width, c.w);
        EXPECT_EQ(t->height, c.h);
        t->load();
        // The PNG is opaque because its one colour is, the JPEG because the format has no alpha.
        EXPECT_TRUE(t->opaque);
        EXPECT_EQ(t->trim.width, c.w);
    }
    EXPECT_FALSE(logged("cannot load picture"));
}

// Reads the file as raw bytes, unchanged by any text conversion, so that tests can cut or patch
// it. A file that cannot be opened gives an empty string instead of an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture can pass the header check and still fail to decode. The sprite is then made with its
// proper size, and the fault only comes out when a frame needs the pixels.
TEST_F(EngineTest, AFaultBehindASoundHeaderIsLoggedOnceWhenThePictureIsFirstNeeded) {
    // Setting the low byte makes every pixel opaque. The varied colours compress badly, so the
    // file is far longer than the 80 bytes kept of it below.
    makePicture("noise.png", 64, 64, [](int x, int y) { return (x * 7919u + y * 104729u) | 0xFF; });
    const std::string whole = readAll(assets() + "/noise.png");
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 80 bytes keep the size intact
    // and break off later.
    writeAsset("cut.png", whole.substr(0, 80));  // the header, then the data breaks off
    Scene* scene = runEmpty();
    Sprite* cut = scene->addChild(Sprite::create("cut.png"));
    EXPECT_EQ(cut->contentSize(), (Vec2{64, 64}));  // the header was sound
    EXPECT_FALSE(logged("cut.png"));
    eng().setFrameStatsVisible(false);
    // The first shot tries to decode and logs the fault; the second must neither try again aloud
    // nor fail because of it.
    for (int shot = 0; shot < 2; ++shot) {
        ASSERT_TRUE(eng().shot(root_ + "/shot.png"));
        EXPECT_EQ(loggedTimes("cannot load picture cut.png: "), 1);
    }
    EXPECT_TRUE(cut->texture()->empty());
}

TEST_F(EngineTest, AHeaderWithAnAbsurdSizeIsRefusedAtOnce) {
    makeSolid("small.png", 4, 4);
    std::string bytes = readAll(assets() + "/small.png");
    // A PNG keeps its width in bytes 16 to 19, highest byte first: 0x2710 is 10000. The chunk's
    // checksum is left as it was, yet the expected message names the size.
    bytes[16] = 0, bytes[17] = 0, bytes[18] = 0x27, bytes[19] = 0x10;  // width 10000
    writeAsset("huge.png", bytes);
    auto t = eng().textures().get("huge.png");
    EXPECT_TRUE(logged("cannot load picture huge.png: size 10000 x 4 is out of range"));
    // A refused picture counts as loaded although nothing was decoded: its outcome is settled and
    // there is nothing left to wait for.
    EXPECT_TRUE(t->isLoaded());
    EXPECT_TRUE(t->empty());
    EXPECT_EQ(t->width, 0);
}

// Only PNG and JPEG are decoded, told by their first bytes whatever the
// file is called; any other format is refused unread, however large it
// claims to be (no decoder ever allocates for it).
TEST_F(EngineTest, OnlyPngAndJpegAreDecodedChosenByTheirContent) {
    // One small green surface is saved in three formats, each under a name that does not match its
    // content.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 10, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(s, nullptr, kGreen);
    ASSERT_EQ(IMG_SaveJPG(s, (assets() + "/jpeg-named.png").c_str(), 90), 0) << IMG_GetError();
    ASSERT_EQ(IMG_SavePNG(s, (assets() + "/png-named.jpg").c_str()), 0) << IMG_GetError();
    ASSERT_EQ(SDL_SaveBMP(s, (assets() + "/bitmap.png").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    // A bitmap header claiming 19999 x 19999 at 24 bits, with no pixels behind it.
    std::string claim = "BM";
    // Appends a number lowest byte first, the order in which bitmap headers store their fields.
    auto le32 = [&claim](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) claim += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // File size, a reserved field, where the pixels start (14 + 40 = 54), the length of the second
    // header, then width and height. The size comes to 1199880057, which still fits in 32 bits
    // because the 3u makes the product unsigned.
    le32(54 + 3u * 19999 * 19999), le32(0), le32(54), le32(40), le32(19999), le32(19999);
    // The length is given because the text contains zero bytes, at the first of which a plain
    // literal would end. The bytes are two 16-bit fields: 1 plane and 24 bits a pixel.
    claim += std::string("\x01\x00\x18\x00", 4);
    le32(0), le32(0), le32(2835), le32(2835), le32(0), le32(0);
    claim += std::string(4096, '\x7f');
    writeAsset("claims-huge.png", claim);
    const struct {
        const char* file;
        bool loads;
    } cases[] = {{"jpeg-named.png", true},
                 {"png-named.jpg", true},
                 {"bitmap.png", false},
                 {"claims-huge.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto t = eng().textures().get(c.file);
        t->load();
        EXPECT_EQ(t->empty(), !c.loads);
        EXPECT_EQ(t->width, c.loads ? 12 : 0);
        EXPECT_EQ(
            logged(std::string("cannot load picture ") + c.file + ": not a PNG or JPEG picture"),
            !c.loads);
        // Decoded straight from the file, as a loader thread does.
        const DecodedPicture d = decodePicture(assets() + "/" + c.file);
        EXPECT_EQ(d.ok, c.loads) << d.error;
    }
    // The two pictures that load are 12 by 10, so at three bytes a pixel they hold about 720
    // bytes, against more than a gigabyte claimed by the false header.
    EXPECT_LT(eng().textures().bytesHeld(), 4096u);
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
        // toDesign() must undo toPixels(), whichever axis has the bars.
        const Vec2 p = v.toPixels({100, 200});
        const Vec2 back = v.toDesign(p.x, p.y);
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
}

class DrawingTest : public EngineTest {
protected:
    // Reads the output pixel under a design point, through the renderer's own viewport. Alpha is
    // forced to 0xFF so that results compare with the opaque test colours; a place where nothing
    // was drawn reads as black, 0xFF.
    uint32_t at(sdl::OffscreenTarget& target, Vec2 design) {
        const Vec2 p = target.renderer().viewport().toPixels(design);
        return target.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) | 0xFF;
    }
    void draw(sdl::OffscreenTarget& target) {
        target.renderer().beginFrame(target.width(), target.height(), {640, 1096});
        eng().core().render(target.renderer());
    }
};

// Design y grows upwards and positions give a picture's centre. Turned 90 degrees clockwise, the
// red left half therefore ends on top, at y 558, and the blue one below, at y 538.
TEST_F(DrawingTest, PicturesLandWhereTheirNodesSayTurnedClockwise) {
    // Left half red, right half blue, with a transparent margin that the
    // trim removes.
    makePicture("flag.png", 44, 24, [](int x, int y) {
        // The margin of 2 pixels leaves 40 by 20 visible in a picture of 44 by 24. If drawing
        // forgot the trim's offset, the halves would no longer meet at the node's position.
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
    // A negative x scale mirrors and the 2 doubles: the red half, 20 wide, now covers 500 to 540,
    // so red is expected at 530 and blue at 470.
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

// The picture is wider than the design and would reach 80 pixels into each bar. On an output 1280
// wide the design area covers columns 320 to 959, so 310 and 970 lie in the bars.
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
    // One colour (drawn as fills) and two colours (drawn as pictures), plain
    // and turned.
    makeSolid("white.png", 20, 20, 0xFFFFFFFF);
    makePicture("pair.png", 20, 20, [](int x, int) { return x < 10 ? 0xFFFFFFFFu : kBlue; });
    eng().setFrameStatsVisible(false);
    auto target = sdl::OffscreenTarget::create(640, 1096);
    for (const char* file : {"white.png", "pair.png"}) {
        for (float turn : {0.0f, 30.0f}) {
            SCOPED_TRACE(std::string(file) + (turn != 0 ? " turned" : ""));
            Scene* scene = runEmpty();
            Sprite* grey = scene->addChild(Sprite::create(file));
            grey->setPosition(100, 100);
            grey->setRotation(turn);
            // White times 128 / 255 gives 128 in each channel.
            grey->setColor({128, 128, 128});
            Sprite* faint = scene->addChild(Sprite::create(file));
            faint->setPosition(200, 100);
            faint->setRotation(turn);
            // White at 64 / 255 over black gives 64, so here opacity and tint can both be read off
            // the red channel.
            faint->setOpacity(64);
            draw(*target);
            // The point lies 3 left of the centre, inside the white half of pair.png even after a
            // turn of 30 degrees. The tolerance of 2 leaves room for rounding.
            EXPECT_NEAR(static_cast<int>(at(*target, {97, 100}) >> 24), 128, 2);
            EXPECT_NEAR(static_cast<int>(at(*target, {197, 100}) >> 24), 64, 2);
            start();  // a fresh engine: the next scene is at once the one shown
            eng().setFrameStatsVisible(false);
        }
    }
}

// Bands are drawn separately but must look like one picture, so each transform is checked for a
// wrong shape and for a gap where two bands meet.
TEST_F(DrawingTest, ABandedPictureDrawsAsOneWhateverItsTransform) {
    makePicture("tee.png", 200, 256, tee);
    eng().setFrameStatsVisible(false);
    Scene* scene = runEmpty();
    Sprite* t = scene->addChild(Sprite::create("tee.png"));
    t->setPosition(320, 548);  // picture (x, y from the top) sits at (220 + x, 676 - y)
    auto target = sdl::OffscreenTarget::create(640, 1096);
    // Unturned at scale 1, the bar covers y 612 to 676 and the stem x 310 to 330 below it. Turned
    // clockwise, the picture's top faces right: the bar covers x 384 to 448 and the stem runs left
    // from it to x 192.
    const struct {
        const char* what;
        float rotation, scale;
        Vec2 bar, beside;          // a point of the bar, and one beside the stem
        Vec2 stemFrom, barAtStem;  // from the stem's far end into the bar, across the bands
    } cases[] = {
        {"plain", 0, 1, {230, 670}, {260, 430}, {320, 425}, {320, 670}},
        {"scaled by 1.37 (band edges between pixels)",
         0,
         1.37f,
         {190, 690},
         {260, 420},
         {320, 380},
         {320, 715}},
        {"shrunk by 0.8", 0, 0.8f, {250, 640}, {270, 500}, {320, 450}, {320, 645}},
        {"turned 90 clockwise", 90, 1, {420, 600}, {200, 500}, {197, 548}, {440, 548}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t->setRotation(c.rotation);
        t->setScale(c.scale);
        draw(*target);
        EXPECT_EQ(at(*target, c.bar), kRed);
        EXPECT_EQ(at(*target, c.beside), 0xFFu);
        // No seam where the stem's band meets the bar's: every point is drawn.
        std::vector<Vec2> missed;
        // 1/256 is exact in binary, so f reaches 1 without drift and both ends are tested. In the
        // plain case 245 units are walked in 256 steps, less than a pixel at a time.
        for (float f = 0; f <= 1; f += 1.0f / 256) {
            const Vec2 p = c.stemFrom + (c.barAtStem - c.stemFrom) * f;
            if (at(*target, p) != kRed) missed.push_back(p);
        }
        // missed[0] is read only when the check fails, and then the list has at least one entry.
        EXPECT_TRUE(missed.empty()) << missed.size() << " points missed, the first at "
                                    << missed[0].x << ", " << missed[0].y;
    }
}

TEST_F(DrawingTest, ATranslucentFillDarkensWhatIsBelow) {
    makeSolid("white.png", 640, 1096, 0xFFFFFFFF);
    eng().setFrameStatsVisible(false);
    runEmpty()->addChild(Sprite::create("white.png"))->setPosition(320, 548);
    auto target = sdl::OffscreenTarget::create(640, 1096);
    for (int opacity : {64, 128, 255}) {
        // Each pass draws the white picture anew; otherwise the darkening of one opacity would add
        // to that of the next.
        target->renderer().beginFrame(640, 1096, {640, 1096});
        eng().core().render(target->renderer());
        target->renderer().fillRect({0, 0, 320, 1096}, {0, 0, 0}, static_cast<uint8_t>(opacity));
        target->present();
        // Black at opacity 64 leaves 255 - 64 = 191 of the white, and at 255 nothing.
        EXPECT_NEAR(static_cast<int>(at(*target, {100, 500}) >> 24), 255 - opacity, 2) << opacity;
        EXPECT_EQ(at(*target, {500, 500}), 0xFFFFFFFFu) << "beside the fill";
    }
}

// The counts cover only what lands inside the design area, after clipping and without the clear
// parts of a shaped picture.
TEST_F(DrawingTest, TheRendererCountsThePixelsEachCallCovers) {
    // The second colour keeps the dot from being a one-colour picture, which would be drawn as a
    // fill.
    makePicture("dot.png", 10, 10, [](int x, int) { return x ? kRed : kBlue; });
    makePicture("tee.png", 200, 256, tee);
    auto target = sdl::OffscreenTarget::create(640, 1096);
    auto& r = target->renderer();
    auto place = [](float x, float y) {
        Affine m;
        m.tx = x;
        m.ty = y;
        return m;
    };
    // At x -5 only 5 of the dot's 10 columns are inside, so 5 x 10 = 50 pixels count. The tee
    // counts its bands, 16640, not its box of 51200. None of the cases calls load() first, so
    // drawing has to decode the picture itself.
    const struct {
        const char* what;
        std::function<void()> draw;
        std::uint64_t pixels;
    } cases[] = {
        {"inside", [&] { r.drawTexture(*eng().textures().get("dot.png"), place(100, 100), {}); },
         100},
        {"half outside on the left",
         [&] { r.drawTexture(*eng().textures().get("dot.png"), place(-5, 100), {}); }, 50},
        {"far outside",
         [&] { r.drawTexture(*eng().textures().get("dot.png"), place(900, 100), {}); }, 0},
        {"only the bands of a shaped picture",
         [&] { r.drawTexture(*eng().textures().get("tee.png"), place(0, 0), {}); },
         200 * 64 + 20 * 192},
        {"a translucent fill of the design area",
         [&] {
             // The rectangle reaches past the design area on every side and is clipped to it, so
             // 640 x 1096 pixels count and not 800 x 1200.
             r.fillRect({-50, -50, 800, 1200}, {0, 0, 0}, 100);
         },
         640 * 1096},
    };
    for (const auto& c : cases) {
        r.beginFrame(640, 1096, {640, 1096});
        // Counts add up over calls, so they are cleared just before the one call being measured.
        r.resetCounts();
        c.draw();
        EXPECT_EQ(r.counts().pixels, c.pixels) << c.what;
    }
}

// A layer rubbed in changes its opacity every frame, a tool its tint while
// it greys out: the software renderer takes both into its blending, so the
// picture is copied once for drawing (and once more in one piece for
// turning), never again.
TEST_F(DrawingTest, ATintAndOpacityChangingEveryFrameCopyNoPictureAgain) {
    makePicture("pair.png", 20, 20, [](int x, int) { return x < 10 ? 0xFFFFFF80u : kBlue; });
    eng().setFrameStatsVisible(false);
    Scene* scene = runEmpty();
    std::vector<Sprite*> sprites;
    // Three sprites share one picture: plain, enlarged and turned. The first two can use the same
    // copy; only the turned one needs the picture in one piece.
    for (auto [scale, turn] : {std::pair{1.0f, 0.0f}, {1.5f, 0.0f}, {1.0f, 30.0f}}) {
        Sprite* s = scene->addChild(Sprite::create("pair.png"));
        s->setPosition(100 + 100 * static_cast<float>(sprites.size()), 100);
        s->setScale(scale);
        s->setRotation(turn);
        sprites.push_back(s);
    }
    auto target = sdl::OffscreenTarget::create(640, 1096);
    for (int i = 0; i < 40; ++i) {
        for (Sprite* s : sprites) {
            // Over the 40 frames opacity falls from 255 to 60 and green from 200 to 161. Both
            // differ in every frame, and the sprites never become invisible, which would let
            // drawing be skipped.
            s->setOpacity(static_cast<uint8_t>(255 - 5 * i));
            s->setColor({255, static_cast<uint8_t>(200 - i), 128});
        }
        draw(*target);
    }
    const sdl::CopyCounts& made = target->renderer().copies();
    // One copy serves all three sprites and all 40 frames: a cache keyed by tint or opacity would
    // show up here or in the count of copies made again.
    EXPECT_EQ(made.pictures, 1u);
    EXPECT_EQ(made.turning, 1u);
    EXPECT_EQ(made.again, 0u);
}

TEST_F(DrawingTest, APreparedPictureIsCopiedOnceAndOnlyWhenDecoded) {
    makePicture("dot.png", 10, 10, [](int x, int) { return x ? kRed : kBlue; });
    auto target = sdl::OffscreenTarget::create(640, 1096);
    auto t = eng().textures().get("dot.png");
    EXPECT_EQ(target->renderer().prepare(*t), 0u) << "not decoded yet: nothing to copy";
    t->load();
    // 10 x 10 pixels at 4 bytes each are copied, 400 bytes; the next call finds that copy and
    // returns 0.
    EXPECT_EQ(target->renderer().prepare(*t), 400u);
    EXPECT_EQ(target->renderer().prepare(*t), 0u);
}

TEST_F(DrawingTest, TheFirstScenesShownPicturesAreMadeBeforeItsFirstFrame) {
    makePicture("noise.png", 64, 64, [](int x, int y) { return (x * 7919u + y * 104729u) | 0xFF; });
    writeAsset("cut.png", readAll(assets() + "/noise.png").substr(0, 80));
    for (const char* f : {"shown.png", "hidden.png", "under.png"}) makeSolid(f, 8, 8, kGreen);
    auto target = sdl::OffscreenTarget::create(640, 1096);
    eng().setFrameStatsVisible(false);
    eng().core().preparePictures(target->renderer());  // no scene yet: nothing to make

    Scene* scene = runEmpty();
    scene->addChild(Sprite::create("shown.png"))->setPosition(100, 100);
    scene->addChild(Sprite::create("cut.png"))->setPosition(300, 300);
    // This sprite is hidden itself, while under.png below is visible but sits beneath a hidden
    // node. Both must be left out, so a sprite's own flag is not enough to decide.
    scene->addChild(Sprite::create("hidden.png"))->setVisible(false);
    Node* folded = scene->addChild(std::make_unique<Node>());
    folded->setVisible(false);
    folded->addChild(Sprite::create("under.png"));
    eng().core().preparePictures(target->renderer());

    // get() returns the cached object, so isLoaded() tells whether preparePictures() decoded it.
    auto shown = eng().textures().get("shown.png");
    ASSERT_TRUE(shown->isLoaded());
    EXPECT_EQ(target->renderer().prepare(*shown), 0u) << "its copies are made already";
    EXPECT_EQ(loggedTimes("cannot load picture cut.png: "), 1) << "a fault is reported then";
    for (const char* f : {"hidden.png", "under.png"}) {
        auto hidden = eng().textures().get(f);
        // Decoding comes first because prepare() returns 0 for an undecoded picture, which would
        // look the same as a copy already made.
        hidden->load();
        EXPECT_GT(target->renderer().prepare(*hidden), 0u) << f << ": not shown, not copied";
    }
    draw(*target);
    EXPECT_EQ(at(*target, {100, 100}), kGreen);
    // Drawing the frame meets the broken picture again and must stay silent about it.
    EXPECT_EQ(loggedTimes("cannot load picture cut.png: "), 1);
}

// The software renderer gets pictures cut in bands, tinted in our own
// blending, and fills blended in place; any other renderer gets one texture
// per picture and SDL's own tint and blending. Both must show the same
// picture.
// A hidden window's accelerated renderer drawing into a picture of the
// design size; `renderer` stays null when there is none here.
struct Accelerated {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Made only when the renderer proves to be accelerated, so this is the member to test before
    // use: renderer can be set while canvas is null.
    SDL_Texture* canvas = nullptr;
    // Set only if this object started SDL's video, so that the destructor ends no more than was
    // begun here.
    bool video = false;

    Accelerated() {
        // Asked for the software renderer only (as the sanitizer runs do):
        // there is nothing to compare, and no display to open.
        const char* only = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (only && std::string(only) == "software") return;
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // Each step needs the one before; whichever fails leaves the later members null and canvas
        // with them.
        if (video) window = SDL_CreateWindow("check", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        // The driver's own flags are checked as well, so that the software renderer is never
        // compared with itself.
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
            !(info.flags & SDL_RENDERER_SOFTWARE)) {
            canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       640, 1096);
        }
        // From here on everything drawn through this renderer, and every read back from it, goes
        // to the canvas and not to the 64 by 64 window.
        if (canvas) SDL_SetRenderTarget(renderer, canvas);
    }
    // Released in reverse order of creation: a texture belongs to its renderer and must go before
    // it, and the renderer before its window.
    ~Accelerated() {
        if (canvas) SDL_DestroyTexture(canvas);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(DrawingTest, AnAcceleratedRendererShowsWhatTheSoftwareOneShows) {
    Accelerated gpu;
    if (!gpu.canvas) GTEST_SKIP() << "no accelerated renderer here";
    makePicture("tee.png", 200, 256, tee);
    makePicture("pair.png", 40, 40, [](int x, int) { return x < 20 ? 0xFFFFFFFFu : kBlue; });
    makeSolid("dim.png", 300, 200, 0x20408080u);
    eng().setFrameStatsVisible(false);
    Scene* scene = runEmpty();
    scene->addChild(Sprite::create("tee.png"))->setPosition(320, 548);
    Sprite* grey = scene->addChild(Sprite::create("pair.png"));
    grey->setPosition(100, 900);
    grey->setColor({128, 200, 60});
    Sprite* faint = scene->addChild(Sprite::create("pair.png"));
    faint->setPosition(500, 900);
    faint->setOpacity(90);
    scene->addChild(Sprite::create("dim.png"))->setPosition(320, 300);

    auto target = sdl::OffscreenTarget::create(640, 1096);
    draw(*target);
    std::vector<uint32_t> drawn(640 * 1096);
    {
        // This wrapper ends with the block, while gpu goes on holding the SDL renderer and
        // destroys it when the test ends.
        auto renderer = sdl::SdlRenderer::create(gpu.renderer);
        renderer->beginFrame(640, 1096, {640, 1096});
        eng().core().render(*renderer);
        renderer->fillRect({0, 0, 640, 350}, {0, 0, 0}, 120);
        // Read back as RGBA8888, the layout that target->pixel() returns, although the canvas is
        // ARGB8888. A row takes 640 x 4 bytes.
        ASSERT_EQ(SDL_RenderReadPixels(gpu.renderer, nullptr, SDL_PIXELFORMAT_RGBA8888,
                                       drawn.data(), 640 * 4),
                  0);
    }
    // The same fill as on the accelerated side; without it the points below y 350 could not match.
    target->renderer().fillRect({0, 0, 640, 350}, {0, 0, 0}, 120);
    // The points cover the bar, the stem, the clear space beside it, both halves of the tinted and
    // of the faint pair, the translucent block without the fill (y 380) and under it (y 250), and
    // an empty spot.
    const Vec2 points[] = {{230, 670}, {320, 500}, {260, 500}, {95, 900},  {110, 900},
                           {495, 900}, {510, 900}, {320, 380}, {320, 250}, {600, 1000}};
    for (const Vec2& p : points) {
        const Vec2 px = target->renderer().viewport().toPixels(p);
        const uint32_t soft = target->pixel(static_cast<int>(px.x), static_cast<int>(px.y));
        const uint32_t hard =
            drawn[static_cast<std::size_t>(px.y) * 640 + static_cast<std::size_t>(px.x)];
        // Red, green and blue are compared, alpha is not. A difference of 3 is allowed because the
        // two ways of blending may round differently.
        for (int shift : {24, 16, 8}) {
            EXPECT_NEAR(static_cast<int>((soft >> shift) & 0xFF),
                        static_cast<int>((hard >> shift) & 0xFF), 3)
                << "at " << p.x << ", " << p.y;
        }
    }
}

}  // namespace
}  // namespace engine_tests
