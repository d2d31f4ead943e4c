// The shower's spray definition: a real property list in exactly the keys
// the particle loader reads (the loader skips a key it does not know, so a
// misspelt one would silently fall back to a default), and, loaded the way
// the wash scene loads it, a stream of drops falling from the nozzle.

#include "engine/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "support/headless_fixture.h"

namespace {

enum class Kind { Number, Colour, Text, Flag };

// The test reads this table in both directions: a key in the file but not here fails, and so does
// a key here that the file lacks. A change to the loader's keys therefore has to be made here and
// in the file together.
const std::map<std::string, Kind> kKeys = {
    {"maxParticles", Kind::Number},
    {"emitSeconds", Kind::Number},
    {"emissionRate", Kind::Number},
    {"angle", Kind::Number},
    {"angleVariance", Kind::Number},
    {"speed", Kind::Number},
    {"speedVariance", Kind::Number},
    {"life", Kind::Number},
    {"lifeVariance", Kind::Number},
    {"startSize", Kind::Number},
    {"startSizeVariance", Kind::Number},
    {"endSize", Kind::Number},
    {"endSizeVariance", Kind::Number},
    {"startSpin", Kind::Number},
    {"startSpinVariance", Kind::Number},
    {"endSpin", Kind::Number},
    {"endSpinVariance", Kind::Number},
    {"gravityX", Kind::Number},
    {"gravityY", Kind::Number},
    {"radialAccel", Kind::Number},
    {"radialAccelVariance", Kind::Number},
    {"tangentialAccel", Kind::Number},
    {"tangentialAccelVariance", Kind::Number},
    {"positionVarianceX", Kind::Number},
    {"positionVarianceY", Kind::Number},
    {"startColor", Kind::Colour},
    {"startColorVariance", Kind::Colour},
    {"endColor", Kind::Colour},
    {"endColorVariance", Kind::Colour},
    {"texture", Kind::Text},
    {"additive", Kind::Flag},
};

const char* kFile = "particle_texture.plist";

bool isNumber(const pugi::xml_node& node) {
    const std::string type = node.name();
    if (type != "real" && type != "integer") return false;
    char* end = nullptr;
    std::strtod(node.child_value(), &end);
    // The whole text has to be consumed: "12px" fails because end stops at the p, and an empty
    // element fails because end does not move at all.
    return end != node.child_value() && *end == '\0';
}

::testing::AssertionResult hasKind(const pugi::xml_node& value, Kind kind) {
    const std::string type = value.name();
    switch (kind) {
        case Kind::Number:
            if (isNumber(value)) return ::testing::AssertionSuccess();
            break;
        case Kind::Text:
            if (type == "string") return ::testing::AssertionSuccess();
            break;
        case Kind::Flag:
            if (type == "true" || type == "false") return ::testing::AssertionSuccess();
            break;
        case Kind::Colour: {
            int channels = 0;
            // The children are checked before the element's own type. A string element therefore
            // fails here already, since its text node has no name and so is no number.
            for (const pugi::xml_node& item : value.children()) {
                if (!isNumber(item))
                    return ::testing::AssertionFailure() << "a channel is no number";
                const double v = item.text().as_double();
                if (v < 0 || v > 1)
                    return ::testing::AssertionFailure() << "a channel outside 0..1";
                ++channels;
            }
            // Only exactly four channels pass; a colour with three leaves the switch and gets the
            // general failure below.
            if (type == "array" && channels == 4) return ::testing::AssertionSuccess();
            break;
        }
    }
    return ::testing::AssertionFailure() << "<" << type << "> is the wrong kind of value";
}

TEST(ShowerSprayDefinition, NamesExactlyTheLoadersKeysWithValuesOfTheirKind) {
    pugi::xml_document doc;
    const std::string path = testing_support::assetsDir() + "/" + kFile;
    ASSERT_TRUE(doc.load_file(path.c_str())) << path;
    const pugi::xml_node plist = doc.child("plist");
    EXPECT_STREQ(plist.attribute("version").value(), "1.0");
    const pugi::xml_node dict = plist.child("dict");
    ASSERT_TRUE(dict);

    std::set<std::string> seen;
    // Keys and values alternate as siblings, so each round steps over two nodes. This relies on
    // pugixml dropping whitespace between elements by default. If a value is missing in the
    // middle, the step lands on a value instead of a key and the assertion below stops the test;
    // if the last one is missing, hasKind gets an empty node and fails.
    for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling().next_sibling()) {
        ASSERT_STREQ(key.name(), "key");
        const std::string name = key.child_value();
        EXPECT_TRUE(seen.insert(name).second) << name << " is given twice";
        const auto known = kKeys.find(name);
        if (known == kKeys.end()) {
            ADD_FAILURE() << "the loader knows no key " << name;
            // There is no expected kind to compare with, so the loop goes on and one run can
            // report several unknown keys.
            continue;
        }
        EXPECT_TRUE(hasKind(key.next_sibling(), known->second)) << name;
    }
    for (const auto& [name, kind] : kKeys) EXPECT_TRUE(seen.count(name)) << name << " is missing";
}

// Adds nothing to the fixture; it only gives the suite its own name.
class ShowerSprayLoaded : public testing_support::HeadlessTest {};

TEST_F(ShowerSprayLoaded, IsAStreamOfDropsFallingFromTheNozzle) {
    const auto spray = engine::ParticleSystem::fromFile(kFile);
    const engine::ParticleSettings& s = spray->settings();
    // Has to stop the test here, because the other settings mean nothing if the file was not
    // loaded.
    ASSERT_GT(s.maxParticles, 0) << "the loader refused the file";
    EXPECT_LT(s.emitSeconds, 0) << "the shower sprays for as long as it is held";
    EXPECT_TRUE(std::filesystem::is_regular_file(testing_support::assetsDir() + "/" + s.texture))
        << s.texture << " is not among the assets";

    // Downwards (within 45 degrees of straight down), pulled further down as
    // it falls, and each drop lives long enough to reach the head below the
    // nozzle without crossing the whole screen.
    const double radians = s.angle * std::numbers::pi / 180;
    // The sine is -1 straight down and about -0.707 at 45 degrees to either side, so -0.7 leaves a
    // little slack. Comparing the sine rather than the angle lets -90 and 270 both pass.
    EXPECT_LT(std::sin(radians), -0.7);
    EXPECT_LT(s.angleVariance, 30);
    EXPECT_LT(s.gravity.y, 0);
    // Distance fallen in one life, v*t + g*t*t/2, with gravity negated because down is negative y.
    // A speed of 200, a life of 1 and a gravity of -300 would give 200 + 150 = 350, inside the
    // bounds. It takes the drop as leaving straight down and leaves the variances out.
    const double reach = s.speed * s.life + 0.5 * -s.gravity.y * s.life * s.life;
    EXPECT_GT(reach, 100);
    EXPECT_LT(reach, 700);
    EXPECT_GT(s.startColor.a, 0.5) << "the drops must show";
}

}  // namespace
