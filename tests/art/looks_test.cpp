// What a child sees of the pictures together, where the game lays them: the
// reward's star is all light, a button leaves clear what it would hide, the
// water stays on the beard and blown-up hair stands out from it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "art/picture.h"
#include "game/customers/customer.h"
#include "game/kit/hit_areas.h"

namespace {

using art_test::Picture;
using art_test::picture;

// Where the game shows a sprite: its middle, its turn (degrees, clockwise)
// and its scale.
struct Placement {
    double x = 0, y = 0, degrees = 0, scale = 1;
};

// The pixels of `a` that lie on an opaque pixel of `b`, both so placed.
long overlap(const std::string& a, Placement pa, const std::string& b, Placement pb) {
    const Picture& p = picture(a);
    const Picture& q = picture(b);
    if (!p.ok() || !q.ok()) return -1;
    const double ra = pa.degrees * std::numbers::pi / 180, rb = pb.degrees * std::numbers::pi / 180;
    long both = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            if (!p.opaque(x, y)) continue;
            // A clockwise turn in y-up coordinates, then back through b's.
            const double u = (x + 0.5 - p.width() / 2.0) * pa.scale,
                         v = (y + 0.5 - p.height() / 2.0) * pa.scale;
            const double dx = pa.x + u * std::cos(ra) + v * std::sin(ra) - pb.x,
                         dy = pa.y - u * std::sin(ra) + v * std::cos(ra) - pb.y;
            const double s = dx / pb.scale, t = dy / pb.scale;
            const double bx = s * std::cos(rb) - t * std::sin(rb) + q.width() / 2.0,
                         by = s * std::sin(rb) + t * std::cos(rb) + q.height() / 2.0;
            both += q.opaque(static_cast<int>(std::floor(bx)), static_cast<int>(std::floor(by)));
        }
    return both;
}

// The places, turns and pulses are the game's; a swing or a pulse is tried
// at its ends.
TEST(Looks, ButtonsLeaveClearWhatTheyWouldHide) {
    struct Pair {
        std::string a;
        Placement pa;
        std::string b;
        Placement pb;
        std::string what;
    };
    std::vector<Pair> pairs;
    for (int frame = 1; frame <= 9; ++frame)
        for (double swing : {-7.0, 0.0, 7.0})
            pairs.push_back({"h_more_" + std::to_string(frame) + ".png",
                             {105, 98, 2},
                             "h_btn_rateUs.png",
                             {230, 78, swing},
                             "the more-games badge and the swinging rate button"});
    pairs.push_back({"s1_text.png",
                     {230, 338},
                     "s1_btn_4.png",
                     {450, 508},
                     "the selection's title and customer 4's card"});
    for (int n = 1; n <= 4; ++n)
        pairs.push_back(
            {"p17_replay.png",
             {540, 958, 0, 1.1},
             "p17_chr_" + std::to_string(n) + ".png",
             {320, 548},
             "the pulsing replay button and the finished customer " + std::to_string(n)});
    for (const Pair& p : pairs)
        EXPECT_EQ(overlap(p.a, p.pa, p.b, p.pb), 0) << p.what << " (" << p.a << ", " << p.b << ")";
}

// The burst tints each star and draws it at 0.6 alpha over the face: a dark
// edge would turn the burst into brown specks.
TEST(Looks, RewardStarIsAllLight) {
    const Picture& star = picture("c_star.png");
    ASSERT_TRUE(star.ok());
    long drawn = 0, dark = 0;
    for (int y = 0; y < star.height(); ++y)
        for (int x = 0; x < star.width(); ++x) {
            if (star.alpha(x, y) < 24) continue;
            ++drawn;
            dark += star.lightness(x, y) < 170;
        }
    EXPECT_GT(drawn, star.width() * star.height() / 3);
    EXPECT_EQ(dark, 0);
}

// The scene a water row is drawn for: "drawing 5" names Play5.
std::string sceneOfWaterRow(const std::string& where) {
    return where.rfind("drawing ", 0) == 0 ? "Play" + where.substr(8) : "";
}

// Wherever a wash scene lays a water picture, the water lies on that
// scene's beard: none of it shows on the wall beside the face.
TEST(Looks, WaterStaysOnTheBeardOfEveryWashScene) {
    std::map<std::string, std::string> beardOf;  // a wash scene's head picture
    for (const game::Customer* c : game::gameCustomers()) beardOf[c->scenes[game::wash]] = c->head;
    int rows = 0;
    for (const game::HitArea& a : game::hitAreas()) {
        if (std::string(a.picture).rfind("c_water_drop", 0) != 0) continue;
        ++rows;
        ASSERT_TRUE(beardOf.count(sceneOfWaterRow(a.where))) << a.picture << ": " << a.where;
        const Picture& water = picture(a.picture);
        const Picture& beard = picture(beardOf[sceneOfWaterRow(a.where)]);
        ASSERT_TRUE(water.ok() && beard.ok());
        long wet = 0, off = 0;
        for (int y = 0; y < water.height(); ++y)
            for (int x = 0; x < water.width(); ++x) {
                if (water.alpha(x, y) < 64) continue;
                ++wet;
                // The beard layer lies at the screen's middle, so its pixels
                // are design points.
                const int dx = x - water.width() / 2 + static_cast<int>(a.atX);
                const int dy = y - water.height() / 2 + static_cast<int>(a.atY);
                off += beard.alpha(dx, dy) == 0;
            }
        EXPECT_GT(wet, 0) << a.picture;
        EXPECT_LE(off, wet / 500) << a.picture << " in " << a.where << " runs off the beard";
    }
    EXPECT_EQ(rows, 14);
}

// Blown-up hair has to stand out from the beard it grows on: lighter than
// it, on every beard but customer 4's white one (whose curls read by their
// outline and coils).
TEST(Looks, BlownHairIsLighterThanTheBeardUnderIt) {
    struct Set {
        const char* prefix;
        int count;
        const char* beard;
    };
    for (const Set& s :
         {Set{"p2_comb_hair_", 4, "p1_beard.png"}, Set{"p6_comb_hair_", 4, "p5_beard.png"},
          Set{"p10_comb_hair_", 3, "p9_beard.png"}})
        for (int k = 1; k <= s.count; ++k) {
            const std::string name = s.prefix + std::to_string(k) + ".png";
            const Picture& hair = picture(name);
            const Picture& beard = picture(s.beard);
            ASSERT_TRUE(hair.ok() && beard.ok()) << name;
            double hairSum = 0, beardSum = 0;
            long n = 0;
            for (int y = 0; y < hair.height(); ++y)
                for (int x = 0; x < hair.width(); ++x)
                    if (hair.alpha(x, y) > 200 && beard.alpha(x, y) > 200) {
                        hairSum += hair.lightness(x, y);
                        beardSum += beard.lightness(x, y);
                        ++n;
                    }
            ASSERT_GT(n, 0) << name;
            EXPECT_GT(hairSum / n, beardSum / n + 25) << name << " hardly shows on " << s.beard;
        }
}

}  // namespace
