// The engine's pieces one at a time: the floor, drawing one scene, stepping
// one scene without drawing, building a scene on a fresh engine. Google
// Benchmark picks the repetitions; the figures it prints are its own.

#include "micro.h"

#include <cstdio>

#if BARBERSHOP_BENCH_MICRO
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/particles.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"
#include "session.h"

namespace bench {

namespace {

const char* assets() { return BARBERSHOP_BENCH_ASSETS; }

void floorCopy(benchmark::State& state) {
    Session s(assets());
    engine::Texture picture = opaqueFullScreen();
    auto& renderer = s.target().renderer();
    for (auto _ : state) {
        renderer.beginFrame(kWidth, kHeight, {kWidth, kHeight});
        renderer.drawTexture(picture, engine::Affine{}, engine::DrawStyle{});
        s.target().present();
    }
}

// The fade's darkening over a full screen, on its own.
void fadeShade(benchmark::State& state) {
    Session s(assets());
    auto& renderer = s.target().renderer();
    renderer.beginFrame(kWidth, kHeight, {kWidth, kHeight});
    uint8_t opacity = 1;
    for (auto _ : state) {
        renderer.fillRect({0, 0, kWidth, kHeight}, {0, 0, 0}, opacity);
        s.target().present();
        opacity = static_cast<uint8_t>(opacity % 254 + 1);
    }
}

// The star burst that marks a finished step: 300 stars, a fifth of a second
// after they left.
void starBurst(benchmark::State& state) {
    Session s(assets());
    auto scene = std::make_unique<engine::Scene>("Stars");
    auto* burst = scene->addChild(engine::ParticleSystem::explosion(300));
    burst->setTexture("c_star.png");
    burst->setPosition(320, 548);
    s.eng().director().run(std::move(scene));
    burst->restart();
    s.playHeadless({waitFor(0.2)});
    s.draw();
    for (auto _ : state) s.draw();
}

// A scene in the middle of its task, as the table's rows have it.
std::unique_ptr<Session> sceneAtWork(const std::string& name) {
    auto s = std::make_unique<Session>(assets());
    s->setStore(game::kFinalKey, 1);
    s->handOver(game::createSceneNamed(name));
    s->playHeadless(midTaskScript(activityOf(name)));
    return s;
}

void drawScene(benchmark::State& state, const std::string& name) {
    auto s = sceneAtWork(name);
    s->draw();
    for (auto _ : state) {
        s->step();
        s->draw();
    }
}

void stepScene(benchmark::State& state, const std::string& name) {
    auto s = sceneAtWork(name);
    for (auto _ : state) s->step();
}

void buildScene(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>(assets());
        s->setStore(game::kFinalKey, 1);
        state.ResumeTiming();
        auto scene = game::createSceneNamed(name);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        s.reset();
        state.ResumeTiming();
    }
}

}  // namespace

int runMicro(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0) return 1;
    // argv[1] is --micro; Google Benchmark reads the rest.
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::RegisterBenchmark("floor", floorCopy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("fade", fadeShade)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("stars", starBurst)->Unit(benchmark::kMicrosecond);
    std::vector<std::string> scenes{"Home"};
    for (const char* scene : benchCustomer().scenes) scenes.push_back(scene);
    scenes.push_back(game::kFinalScene);
    for (const std::string& n : scenes) {
        benchmark::RegisterBenchmark(("draw/" + n).c_str(), [n](benchmark::State& st) {
            drawScene(st, n);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("step/" + n).c_str(), [n](benchmark::State& st) {
            stepScene(st, n);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("build/" + n).c_str(), [n](benchmark::State& st) {
            buildScene(st, n);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}

}  // namespace bench
#else

namespace bench {

int runMicro(int, char**) {
    std::fputs("barbershop-bench was built without Google Benchmark (libbenchmark-dev)\n", stderr);
    return 2;
}

}  // namespace bench

#endif
