// A picture's kept pixels: whatever form they are kept in, every pixel and
// every stretch of them reads back exactly as given, and the form chosen is
// the one that keeps them in the fewest bytes.

#include "engine/pictures/pixel_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine_tests {
namespace {

using engine::PixelStore;

constexpr uint32_t kClear = 0;
constexpr uint32_t kSkin = 0xE0B090FFu;
constexpr uint32_t kEdge = 0xE0B09080u;  // the skin's soft edge

// A fixed sequence of colours, each unlike the one before.
struct Noise {
    uint32_t state = 12345;
    uint32_t next(uint32_t alphaMask, uint32_t alphaFloor) {
        state = state * 1664525u + 1013904223u;
        return (state & ~0xFFu) | ((state >> 8 & alphaMask) | alphaFloor);
    }
};

std::vector<uint32_t> noise(std::size_t n, bool opaque) {
    Noise g;
    std::vector<uint32_t> out(n);
    for (uint32_t& p : out) p = opaque ? g.next(0, 0xFF) : g.next(0x7F, 1);
    return out;
}

// Rows of a shaped picture: clear margins, a soft edge, flat skin, a few
// single pixels of detail, rows of many lengths, 3 000 pixels in all (runs
// end on and cross the places a read may start from).
std::vector<uint32_t> shaped(bool margins) {
    std::vector<uint32_t> out;
    Noise g;
    for (int row = 0; out.size() < 3000; ++row) {
        const int margin = margins ? row % 9 * 7 : 0;
        out.insert(out.end(), static_cast<std::size_t>(margin), kClear);
        if (margins) out.push_back(kEdge);
        out.insert(out.end(), static_cast<std::size_t>(40 + row * 37 % 400), kSkin);
        for (int k = 0; k < row % 4; ++k) out.push_back(g.next(0, 0xFF));
        out.push_back(kSkin);
    }
    out.resize(3000);
    return out;
}

TEST(PixelStore, EveryFormReadsBackWhatWasGivenAndTheSmallestIsChosen) {
    struct Case {
        const char* what;
        std::vector<uint32_t> pixels;
        PixelStore::Form form;
        std::size_t mostBytes;  // at most this many
    };
    const std::vector<Case> cases{
        {"a shaped picture with clear margins", shaped(true), PixelStore::Form::runs, 3000},
        {"a flat opaque picture", shaped(false), PixelStore::Form::runs, 3000},
        {"a photograph", noise(3000, true), PixelStore::Form::colours, 3 * 3000},
        {"translucent noise", noise(3000, false), PixelStore::Form::words, 4 * 3000},
        {"one long stretch of one colour", std::vector<uint32_t>(5000, kSkin),
         PixelStore::Form::runs, 200},
        {"two different pixels", {kSkin, kEdge}, PixelStore::Form::words, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelStore store = PixelStore::smallest(c.pixels);
        EXPECT_EQ(store.form(), c.form);
        EXPECT_LE(store.bytes(), c.mostBytes);
        ASSERT_EQ(store.size(), c.pixels.size());
        EXPECT_EQ(store.rgba(), c.pixels);
        const std::size_t n = c.pixels.size();
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(store[i], c.pixels[i]) << "pixel " << i;
        // Stretches starting anywhere, ending anywhere: inside a run, at its
        // ends, across several.
        for (std::size_t count : {2u, 129u, 1500u}) {
            std::vector<uint32_t> got(count);
            for (std::size_t first = 0; first + count <= n; first += 13) {
                store.read(first, count, got.data());
                ASSERT_TRUE(std::equal(got.begin(), got.end(), c.pixels.begin() + first))
                    << count << " from " << first;
            }
        }
    }
}

TEST(PixelStore, RunsKeepTheAlphaOnlyWhenSomePixelIsNotOpaque) {
    const std::vector<uint32_t> flat(3000, kSkin);
    std::vector<uint32_t> soft = flat;
    soft[1500] = kEdge;
    const PixelStore opaque = PixelStore::runs(flat), translucent = PixelStore::runs(soft);
    EXPECT_EQ(opaque.rgba(), flat);
    EXPECT_EQ(translucent.rgba(), soft);
    EXPECT_LT(opaque.bytes(), translucent.bytes());
}

}  // namespace
}  // namespace engine_tests
