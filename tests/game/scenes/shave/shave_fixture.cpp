/*
 * Holds the table of shave customers and drives a running scene through its stages by touch.
 * Rectangles read from the drawings become touch points through onlyIn and sharedBy, and each
 * stage method picks up a tool by its visible part, works one point per rectangle and lets go. A
 * test must call open first, because it sets the customer that c() dereferences and starts the
 * scene the other methods read. The stages then run in the order trimming, cream, shaving, since a
 * tool takes no touch before its turn. Failed lookups are recorded as test failures and still
 * return a value, so the test runs on.
 */
#include "shave_fixture.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "game/road/road.h"

namespace shave_tests {
namespace {

// The rectangles where the drawings sit, region by region, as the game
// reads them.
std::vector<Rect> regions(const char* prefix, int count) {
    return scene_tests::drawnRects(prefix, count, "shave");
}
// Those of the beard regions numbered 1, 3 and 4, where the second and third
// customers' cream goes.
std::vector<Rect> creamOverBeard(const char* prefix) {
    // All four rectangles are read so that the numbering holds; the result has three entries, so
    // region 4 sits at index 2 and pairs with the third cream picture.
    const std::vector<Rect> beard = regions(prefix, 4);
    return {beard[0], beard[2], beard[3]};
}

// Appends depth first, each node before its own children: children A (holding A1) and B give A,
// A1, B. The starting node itself is left out, and the pointers are borrowed from the tree.
void collect(const engine::Node& node, std::vector<const engine::Node*>& out) {
    for (const engine::Node* child : node.childrenInDrawOrder()) {
        out.push_back(child);
        collect(*child, out);
    }
}

}  // namespace

const std::vector<Customer>& customers() {
    // Built once, on the first call, and kept for the whole run, so pointers to its rows stay
    // valid. Within a row, beards, stubbleShownBy and trimRects match by index, as do creams,
    // creamRects and razorHides; an entry added to one list needs its partner in the other two.
    static const std::vector<Customer> kCustomers{
        {
            .scene = "Play3",
            .customerPicture = "p1_chr_1.png",
            .eyesOpen = "p1_eyes_open.png",
            .eyesClosed = "p1_eyes_close.png",
            .lips = "p1_after_shave_lips.png",
            .lipsAt = {320, 548},
            .lipsVisible = false,
            .trimmerZ = 3,
            .shavingCreamZ = 2,
            .razorZ = 1,
            .trimmerOffset = 250,
            .beards = {"p3_beard_1.png", "p3_beard_2.png", "p3_beard_3.png", "p3_beard_4.png"},
            .stubbleShownBy = {"p3_after_trim_1.png", "p3_after_trim_2.png", "p3_after_trim_3.png",
                               "p3_after_trim_4.png"},
            .trimRects = regions("p3_beard_", 4),
            .creams = {"p1_shaving_cream_1.png", "p1_shaving_cream_2.png", "p1_shaving_cream_3.png",
                       "p1_shaving_cream_4.png"},
            .creamRects = regions("p1_shaving_cream_", 4),
            .razorHides = {{"p3_after_trim_1.png"},
                           {"p3_after_trim_2.png"},
                           {"p3_after_trim_3.png"},
                           {"p3_after_trim_4.png"}},
            .nextScene = "Play4",
        },
        {
            .scene = "Play7",
            .customerPicture = "p5_chr_2.png",
            .eyesOpen = "p5_eyes_open.png",
            .eyesClosed = "p5_eyes_close.png",
            .lips = nullptr,
            .lipsAt = {},
            .lipsVisible = false,
            .trimmerZ = 3,
            .shavingCreamZ = 2,
            .razorZ = 1,
            .trimmerOffset = 230,
            .beards = {"p5_beard_1.png", "p5_beard_2.png", "p5_beard_3.png", "p5_beard_4.png"},
            .stubbleShownBy = {"p7_after_trim_1.png", "p7_after_trim_2.png", "p7_after_trim_3.png",
                               "p7_after_trim_4.png"},
            .trimRects = regions("p5_beard_", 4),
            .creams = {"p7_shaving_cream_part_1.png", "p7_shaving_cream_part_2.png",
                       "p7_shaving_cream_part_3.png"},
            .creamRects = creamOverBeard("p5_beard_"),
            .razorHides = {{"p7_after_trim_1.png"},
                           {"p7_after_trim_2.png"},
                           {"p7_after_trim_3.png", "p7_after_trim_4.png"}},
            .nextScene = "Play8",
        },
        {
            .scene = "Play11",
            .customerPicture = "p9_chr_3.png",
            .eyesOpen = "p9_eyes_open.png",
            .eyesClosed = "p9_eyes_close.png",
            .lips = "p9_lips.png",
            .lipsAt = {320, 548},
            .lipsVisible = true,
            .trimmerZ = 3,
            .shavingCreamZ = 3,
            .razorZ = 3,
            .trimmerOffset = 230,
            .beards = {"p9_beard_1.png", "p9_beard_2.png", "p9_beard_3.png", "p9_beard_4.png"},
            .stubbleShownBy = {"p11_after_trim_1.png", "p11_after_trim_2.png",
                               "p11_after_trim_2.png", "p11_after_trim_1.png"},
            .trimRects = regions("p9_beard_", 4),
            .creams = {"p7_shaving_cream_part_1.png", "p7_shaving_cream_part_2.png",
                       "p7_shaving_cream_part_3.png"},
            .creamRects = creamOverBeard("p9_beard_"),
            .razorHides = {{"p11_after_trim_1.png"}, {"p11_after_trim_2.png"}, {}},
            .nextScene = "Play12",
        },
        {
            .scene = "Play15",
            .customerPicture = "p13_chr_4.png",
            .eyesOpen = "p13_eyes_open.png",
            .eyesClosed = "p13_eyes_close.png",
            .lips = "p9_lips.png",
            .lipsAt = {320, 553},
            .lipsVisible = true,
            .trimmerZ = 3,
            .shavingCreamZ = 3,
            .razorZ = 3,
            .trimmerOffset = 200,
            .beards = {"p13_beard_1.png", "p13_beard_2.png"},
            .stubbleShownBy = {"p11_after_trim_1.png", "p11_after_trim_2.png"},
            .trimRects = regions("p13_beard_", 2),
            .creams = {"p1_shaving_cream_1.png", "p1_shaving_cream_2.png", "p1_shaving_cream_3.png",
                       "p1_shaving_cream_4.png"},
            .creamRects = regions("p1_shaving_cream_", 4),
            .razorHides = {{"p11_after_trim_1.png"}, {}, {"p11_after_trim_2.png"}, {}},
            .nextScene = "Play16",
        },
    };
    return kCustomers;
}

std::vector<const Customer*> customerParams() {
    std::vector<const Customer*> all;
    // The loop variable has to be a reference: the address of a copy would dangle once the loop
    // moved on.
    for (const Customer& c : customers()) all.push_back(&c);
    return all;
}

// GoogleTest puts this into the test's name, so scene names must be unique and hold only letters,
// digits and underscores.
std::string customerName(const ::testing::TestParamInfo<const Customer*>& info) {
    return info.param->scene;
}

// Tries points one unit apart, starting at the rectangle's minimum corner. If rectangle `i` spans
// 0 to 100 both ways and another covers all of it from x = 39.5 on, the centre (50, 50) is taken
// and the result is (39, 50). `i` must be a valid index.
Vec2 onlyIn(const std::vector<Rect>& rects, std::size_t i) {
    const Rect& r = rects[i];
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    Vec2 best{};
    float bestDistance = std::numeric_limits<float>::max();
    for (float x = r.minX(); x <= r.maxX(); x += 1) {
        for (float y = r.minY(); y <= r.maxY(); y += 1) {
            bool alone = true;
            for (std::size_t j = 0; j < rects.size(); ++j) {
                if (j != i && rects[j].contains({x, y})) alone = false;
            }
            const float d = std::hypot(x - centre.x, y - centre.y);
            // The strict comparison keeps the first of equally near points, the one with the lower
            // x and then the lower y, so the result is repeatable.
            if (alone && d < bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    }
    // An untouched distance means no free point was found, as when two rectangles are identical.
    EXPECT_LT(bestDistance, std::numeric_limits<float>::max())
        << "rectangle " << i << " is covered";
    return best;
}

// Spans of 0 to 100 and 60 to 200 share 60 to 100, which gives 80. Rectangles that only touch pass
// the check and yield a point on the common edge.
Vec2 sharedBy(const Rect& a, const Rect& b) {
    const float x1 = std::max(a.minX(), b.minX());
    const float x2 = std::min(a.maxX(), b.maxX());
    const float y1 = std::max(a.minY(), b.minY());
    const float y2 = std::min(a.maxY(), b.maxY());
    EXPECT_TRUE(x1 <= x2 && y1 <= y2) << "the rectangles do not overlap";
    return {(x1 + x2) / 2, (y1 + y2) / 2};
}

const Customer& customerNamed(const std::string& scene) {
    for (const Customer& c : customers()) {
        if (scene == c.scene) return c;
    }
    ADD_FAILURE() << "no customer " << scene;
    // A reference must be returned even for an unknown name, so the first customer stands in after
    // the failure is recorded.
    return customers().front();
}

void ShaveFixture::open(const Customer& customer) {
    // Only the address is kept, so the customer must outlive the fixture's use of it; rows of
    // customers() do.
    customer_ = &customer;
    openOnTheRoad(customer.scene);
    ASSERT_NE(running(), nullptr);
}

Vec2 ShaveFixture::grip(const engine::Node* tool) const {
    // The trimmer rests half below the screen's bottom edge: hold it by the
    // part that shows.
    const Rect box = tool->boundingBox();
    // A box from y = -100 to 100 is cut to 0 to 100 and held at 50, where its plain centre would
    // lie right on the screen's edge. A box wholly on the screen is held at its centre.
    const float bottom = std::max(box.minY(), 0.0f);
    return {box.x + box.width / 2, (bottom + box.maxY()) / 2};
}

void ShaveFixture::finishTrimming() {
    pick(trimmer());
    // Points of their own keep the counts exact, since a move on a shared spot can advance two
    // entries. At 5 a move, 46 moves leave a beard at opacity 25 and the 47th takes it to 0.
    for (std::size_t i = 0; i < c().trimRects.size(); ++i)
        movesAt(onlyIn(c().trimRects, i), kTrimMoves);
    release();
}

// Needs the trimming finished, but no wait in between. After 43 moves a cream picture is at
// opacity 215, and the 44th makes it 255.
void ShaveFixture::finishCream() {
    pick(shavingCream());
    for (std::size_t i = 0; i < c().creamRects.size(); ++i)
        movesAt(onlyIn(c().creamRects, i), kCreamMoves);
    release();
}

void ShaveFixture::finishShaving() {
    pick(razor());
    // The razor works the same rectangles as the cream, taking each picture from 255 back to 0.
    for (std::size_t i = 0; i < c().creamRects.size(); ++i)
        movesAt(onlyIn(c().creamRects, i), kShaveMoves);
    release();
}

// Finds the first node with the picture, so a picture used twice reports its earlier place. The
// numbers are only good for comparing within one unchanged scene.
int ShaveFixture::drawIndex(const std::string& picture) const {
    std::vector<const engine::Node*> order;
    collect(*running(), order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->picture() == picture) return static_cast<int>(i);
    }
    ADD_FAILURE() << picture << " is not drawn";
    return -1;
}

}  // namespace shave_tests
