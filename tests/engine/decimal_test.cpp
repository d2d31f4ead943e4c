// Decimal text for doubles and floats: the same text as the standard
// library's shortest round-trip formatting, on a table of known cases and on
// many random numbers, and a strict reader.

#include "engine/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using engine::decimal::parse;
using engine::decimal::shortest;

template <class T>
std::string standard(T value) {
    char buf[64];
    // Without a format argument to_chars() picks the shorter of fixed and scientific layout, fixed
    // on a tie. It writes no terminating zero, so the string is built from the two ends.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buf, end);
}

TEST(DecimalTest, DoublesTakeTheShortestTextInTheStandardLayout) {
    struct Case {
        double value;
        const char* text;
    };
    // The layout follows from length. 0.001 is as long as "1e-03" and stays fixed, while 1e-5 is
    // shorter as "1e-05". 123456789012345680000 takes 21 characters in fixed layout against 22 in
    // scientific, so it is written out with its exact digits. 9007199254740993 is 2^53 + 1, which
    // no double holds, so the literal itself already rounds to ...992.
    const Case cases[] = {
        {547.5, "547.5"},
        {958, "958"},
        {0.8, "0.8"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {0.1 + 0.2, "0.30000000000000004"},
        {2.0 / 3.0, "0.6666666666666666"},
        {-2.5, "-2.5"},
        {100, "100"},
        {123456, "123456"},
        {0.001, "0.001"},
        {1e-5, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {1e23, "1e+23"},
        {9007199254740993.0, "9007199254740992"},
        {123456789012345680000.0, "123456789012345683968"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::ldexp(1.0, -44), "5.684341886080802e-14"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    // Checked against both the table and the library, so a wrong entry in the table cannot pass
    // for a fault in shortest().
    for (const auto& c : cases) {
        EXPECT_EQ(shortest(c.value), c.text) << c.text;
        EXPECT_EQ(shortest(c.value), standard(c.value)) << c.text;
    }
}

TEST(DecimalTest, FloatsTakeTheShortestTextThatReadsBackAsTheFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Only enough digits to tell a float from its neighbours are wanted: the smallest one is about
    // 1.4e-45, yet "1e-45" already reads back as it.
    const Case cases[] = {
        {0.8f, "0.8"},
        {0.1f, "0.1"},
        {547.5f, "547.5"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e10f, "1e+10"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortest(c.value), c.text) << c.text;
        EXPECT_EQ(shortest(c.value), standard(c.value)) << c.text;
    }
}

// Powers of two sit nearer the number below than the one above, the case
// where correctly rounded digits alone can miss the shortest text.
TEST(DecimalTest, EveryPowerOfTwoMatchesTheStandardLibrary) {
    // From the smallest subnormal double to the largest power of two below infinity; ldexp() is
    // exact over this range. ASSERT stops at the first mismatch instead of printing up to 2098 of
    // them.
    for (int power = -1074; power <= 1023; ++power) {
        const double value = std::ldexp(1.0, power);
        ASSERT_EQ(shortest(value), standard(value)) << "2^" << power;
    }
    // The same limits for float, -149 being its smallest subnormal.
    for (int power = -149; power <= 127; ++power) {
        const float value = std::ldexp(1.0f, power);
        ASSERT_EQ(shortest(value), standard(value)) << "2^" << power;
    }
}

TEST(DecimalTest, RandomNumbersMatchTheStandardLibraryAndReadBack) {
    // A fixed seed, so a failing number turns up again in the next run.
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 100000; ++i) {
        // Random bits rather than a random value: this spreads the numbers over all exponents,
        // very small and very large ones included. Infinities and NaNs also come up, about 1 in
        // 2048, and are skipped.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        const std::string text = shortest(value);
        ASSERT_EQ(text, standard(value)) << text;
        double back = 0;
        ASSERT_TRUE(parse(text, back)) << text;
        // Bits are compared because == would accept 0 for -0.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << text;
    }
    for (int i = 0; i < 100000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(shortest(value), standard(value)) << shortest(value);
    }
    // Numbers like the game's: points and sizes in steps of a thousandth.
    std::uniform_int_distribution<int> steps(-2000000, 2000000);
    for (int i = 0; i < 100000; ++i) {
        const double value = steps(random) / 1000.0;
        ASSERT_EQ(shortest(value), standard(value));
        // The narrowed value is usually a different number from the double, so it exercises the
        // float overload on the same range, -2000 to 2000.
        const float small = static_cast<float>(value);
        ASSERT_EQ(shortest(small), standard(small));
    }
}

TEST(DecimalTest, ReadsOnlyWholeFiniteDecimalNumbers) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // Too small and too large are treated differently: 1e-400 is read as 0, but 1e400 is refused,
    // since its nearest result would be infinite. A leading minus is allowed, a leading plus is
    // not, and spaces count as part of the text.
    const Case cases[] = {
        {"1", true, 1},
        {"-1", true, -1},
        {"547.5", true, 547.5},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"1E-3", true, 0.001},
        {"-2.5e+2", true, -250},
        {"0.30000000000000004", true, 0.1 + 0.2},
        {"1e-400", true, 0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"+1", false, 0},
        {"--1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1,5", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1e400", false, 0},
        {"-1e400", false, 0},
    };
    for (const auto& c : cases) {
        // -7 is a value no case reads, so finding it afterwards shows that a refused text left the
        // caller's variable alone.
        double value = -7;
        EXPECT_EQ(parse(c.text, value), c.read) << "'" << c.text << "'";
        EXPECT_EQ(value, c.read ? c.value : -7) << "'" << c.text << "'";
    }
}

}  // namespace
