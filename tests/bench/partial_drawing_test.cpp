// The window draws only the part of a frame that changed (engine/sdl/
// presenter.h), which is what keeps a scene at rest nearly free. On every
// customer's road as the benchmark plays it, each frame the window shows is
// held against the whole frame drawn afresh on the same window: any pixel
// whose colour differs fails, and the frame is named.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdl/presenter.h"
#include "walk.h"

namespace bench_tests {
namespace {

struct Case {
    std::size_t customer;  // 0 for the first
    int width, height;     // the window's pixels
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "customer " << c.customer + 1 << " in " << c.width << "x" << c.height;
}

std::string nameOf(const testing::TestParamInfo<Case>& info) {
    return "customer" + std::to_string(info.param.customer + 1) + "_" +
           std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// What the window holds: its pixels' colours, kept and put back.
struct Pixels {
    std::vector<uint8_t> bytes;

    void take(const SDL_Surface* s) {
        const auto* p = static_cast<const uint8_t*>(s->pixels);
        bytes.assign(p, p + static_cast<std::ptrdiff_t>(s->pitch) * s->h);
    }
    void putBack(SDL_Surface* s) const { std::memcpy(s->pixels, bytes.data(), bytes.size()); }
    // Pixels whose colour (not the unused fourth byte) differs from `s`'s.
    long differingFrom(const SDL_Surface* s) const {
        long n = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(bytes.data() + y * s->pitch);
            const auto* b = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) n += ((a[x] ^ b[x]) & 0xFFFFFFu) != 0;
        }
        return n;
    }
};

class PartialDrawing : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("check", 0, 0, GetParam().width, GetParam().height, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

TEST_P(PartialDrawing, EveryFrameTheWindowShowsIsTheWholeFrame) {
    const Case c = GetParam();
    bench::Session s(BARBERSHOP_TEST_ASSETS);
    auto& e = s.eng();
    // The window's drawing, as the window's frame loop has it.
    auto renderer = engine::sdl::SdlRenderer::create(sdl_);
    engine::sdl::Presenter presenter(sdl_, *renderer);
    Pixels shown;
    int frame = 0, presented = 0, differing = 0;
    std::string named;
    bench::RoadSteps steps;
    steps.started = [&] { e.core().preparePictures(*renderer); };
    steps.input = [](const std::function<void()>& fn) { fn(); };
    steps.celebrations = [&] { return bench::celebrationsIn(e.events()); };
    steps.frame = [&] {
        s.step();
        presented += presenter.frame(e.core(), c.width, c.height, false, {});
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        shown.take(surface);
        // The whole frame, every call drawn, over what the window showed.
        renderer->beginFrame(c.width, c.height, e.view().designSize);
        e.core().render(*renderer);
        SDL_RenderFlush(sdl_);
        if (const long n = shown.differingFrom(surface); n > 0 && ++differing <= 5) {
            const engine::Scene* scene = e.director().runningScene();
            named += "\n  frame " + std::to_string(frame) + " at " + std::to_string(e.time()) +
                     " s (" + (e.director().isFading() ? "fading to " : "") +
                     (scene ? scene->name : "-") + "): " + std::to_string(n) + " pixels differ";
        }
        shown.putBack(surface);  // the window goes on from what it showed
        e.core().prepareAhead(*renderer);
        ++frame;
    };
    std::vector<std::string> notes;
    const std::string road = bench::walkRoad(s, *game::customers().at(c.customer), steps, notes);
    EXPECT_EQ(differing, 0) << differing << " of " << frame << " frames differ on " << road << ":"
                            << named;
    // A road where nothing was drawn, or every frame was, would prove nothing.
    EXPECT_GT(presented, frame / 4);
    EXPECT_LT(presented, frame);
}

INSTANTIATE_TEST_SUITE_P(Roads, PartialDrawing,
                         testing::Values(Case{0, 640, 1096}, Case{1, 640, 1096}, Case{2, 640, 1096},
                                         Case{3, 640, 1096}, Case{1, 480, 822}),
                         nameOf);

}  // namespace
}  // namespace bench_tests
