// Particle definitions as any bytes: loading must never crash, a rejected
// file gives an empty system, and whatever is accepted must emit, move and
// draw without faults, never holding more particles than it allows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "engine/particles.h"
#include "engine/sdl/sdl_renderer.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// The pictures a definition names come from the game's real assets, so the
// drawing is exercised too: the scratch folder links to every one of them.
std::string linkAssets() {
    namespace fs = std::filesystem;
    const std::string& dir = fuzz_support::scratchFolder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(BARBERSHOP_FUZZ_ASSETS, ec)) {
        fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename(), ec);
    }
    return dir;
}

struct World {
    std::unique_ptr<engine::headless::HeadlessEngine> eng;
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
    World() {
        engine::headless::Options options;
        options.assetsDir = linkAssets();
        eng = engine::headless::HeadlessEngine::create(options);
        engine::install(eng.get());
        // A small picture: every particle is still drawn, only faster.
        target = engine::sdl::OffscreenTarget::create(160, 274);
        if (!target) fuzz_support::fail("no offscreen picture");
    }
};

World& world() {
    static World w;
    return w;
}

void checkCount(const engine::ParticleSystem& system) {
    if (system.particleCount() > std::max(0, system.settings().maxParticles))
        fuzz_support::fail("more particles alive than the definition allows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    fuzz_support::writeFile(fuzz_support::scratchFolder() + "/fuzz.plist", data, size);
    auto system = engine::ParticleSystem::fromFile("fuzz.plist");
    system->setPosition(320, 548);
    system->restart();
    // A second of frames at 1/60 s, then one long frame (a stalled device).
    for (int i = 0; i < 60; ++i) {
        system->advance(1.0 / 60.0);
        checkCount(*system);
    }
    system->advance(0.5);
    checkCount(*system);
    w.target->renderer().beginFrame(w.target->width(), w.target->height(), {640, 1096});
    system->draw(w.target->renderer(), engine::Affine{});
    w.target->present();
    w.eng->clearEvents();
    return 0;
}
