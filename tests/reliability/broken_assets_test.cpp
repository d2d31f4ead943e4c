// An install can lose or damage any file: a picture, a sound, the particle
// definition. Whatever state a file is in, it is reported once, and the
// scene that uses it still builds, plays and draws.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/core.h"
#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "engine/sdl/mixer_audio.h"
#include "game/kit/scene_map.h"
#include "game/shell/game_application.h"
#include "support/headless_fixture.h"
#include "tests/fuzz/loader_checks.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { missing, empty, truncated, corrupted, garbage };

const char* nameOf(Damage d) {
    switch (d) {
        case Damage::missing: return "missing";
        case Damage::empty: return "empty";
        case Damage::truncated: return "truncated";
        case Damage::corrupted: return "corrupted";
        case Damage::garbage: return "garbage";
    }
    return "";
}

// A copy of the game's assets with one file damaged.
class DamagedAssets {
public:
    DamagedAssets(const std::string& file, Damage damage) {
        fs::copy(testing_support::assetsDir(), folder_.path(), fs::copy_options::recursive);
        const std::string path = folder_.path() + "/" + file;
        const std::string bytes = loader_checks::readFile(path);
        switch (damage) {
            case Damage::missing: fs::remove(path); break;
            case Damage::empty: loader_checks::writeFile(path, ""); break;
            case Damage::truncated:
                loader_checks::writeFile(path, bytes.substr(0, bytes.size() / 2));
                break;
            case Damage::corrupted: loader_checks::writeFile(path, flipped(bytes)); break;
            case Damage::garbage: loader_checks::writeFile(path, garbage(bytes.size())); break;
        }
    }
    const std::string& path() const { return folder_.path(); }

private:
    // Whole, but with a byte in the middle changed (a bad sector): a PNG's
    // checksum no longer matches.
    static std::string flipped(std::string bytes) {
        if (!bytes.empty()) bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
        return bytes;
    }
    // Plain text of the same length: no decoder can mistake it for its format.
    static std::string garbage(std::size_t size) {
        const std::string line = "this is not what the file should hold\n";
        std::string text;
        while (text.size() < size) text += line;
        return text.substr(0, size);
    }
    loader_checks::ScratchFolder folder_;
};

// Counts events, not mentions. Only "log" events count, because playing a sound can also record an
// event carrying its file name. The match is a substring, so the message around the name does not
// matter.
int linesNaming(const std::vector<engine::CoreEvent>& events, const std::string& file) {
    int n = 0;
    for (const auto& e : events) n += e.type == "log" && e.name.find(file) != std::string::npos;
    return n;
}

std::string runningName(engine::Engine& eng) {
    const engine::Scene* s = eng.director().runningScene();
    // With no running scene the name is empty, which equals no leadsTo, so the test fails instead
    // of dereferencing null.
    return s ? s->name : std::string();
}

// The few seconds each scene is played: the home scene's rate-us and play
// buttons, the wash scene's shampoo dragged onto the head and the foam rubbed
// in.
struct Play {
    const char* scene;
    const char* leadsTo;  // the scene running afterwards
    // A plain function pointer, so the scripts below must be lambdas without captures; all they
    // can do is tap, drag and wait.
    void (*act)(std::function<void(float, float)> tap,
                std::function<void(float, float, float, float)> drag,
                std::function<void(double)> wait);
};

const Play kHomePlay{"Home", "Selection1", [](auto tap, auto, auto wait) {
                         wait(1.0);
                         tap(230, 78);  // rate us: a click, as the play button makes
                         wait(0.5);
                         tap(465, 248);
                         // Longer than the one-second fade into the selection scene.
                         wait(2.0);
                     }};
const Play kWashPlay{"Play1", "Play1", [](auto tap, auto drag, auto wait) {
                         wait(2.5);
                         // Ends on the first part of the head, from where the bottle squeezes by
                         // itself during the wait that follows.
                         drag(120, 148, 470, 433);
                         wait(7.0);
                         drag(300, 350, 500, 550);
                         tap(320, 548);
                         wait(1.0);
                     }};

struct Case {
    const char* file;
    Damage damage;
    const Play* play;
    bool alwaysReported;  // false: a cut-off file may still decode in part
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.file) + "_" + nameOf(info.param.damage);
    // Test names may hold only letters, digits and underscores: "h_bg.png" emptied becomes
    // "h_bg_png_empty". The cast keeps isalnum defined for negative chars.
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::vector<Case> casesFor(const char* file, const Play* play, bool halfDecodes) {
    return {{file, Damage::missing, play, true},
            {file, Damage::empty, play, true},
            {file, Damage::truncated, play, !halfDecodes},
            {file, Damage::corrupted, play, false},  // one byte may pass unseen
            {file, Damage::garbage, play, true}};
}

void playScene(engine::EngineCore& eng, const Play& play, const std::function<void()>& frame) {
    auto wait = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
    };
    auto tap = [&](float x, float y) {
        eng.touchDown({x, y}, 0);
        frame();
        eng.touchUp({x, y}, 0);
    };
    auto drag = [&](float x1, float y1, float x2, float y2) {
        eng.touchDown({x1, y1}, 0);
        for (int i = 1; i <= 40; ++i) {
            frame();
            const float k = static_cast<float>(i) / 40;
            eng.touchMove({x1 + (x2 - x1) * k, y1 + (y2 - y1) * k}, 0);
        }
        frame();
        eng.touchUp({x2, y2}, 0);
    };
    play.act(tap, drag, wait);
}

class BrokenPicturesAndDefinitions : public ::testing::TestWithParam<Case> {};

TEST_P(BrokenPicturesAndDefinitions, ReportedOnceAndTheSceneStillPlays) {
    const Case& c = GetParam();
    const DamagedAssets assets(c.file, c.damage);
    // Reports are the engine's own lines: a decoder prints nothing raw.
    ::testing::internal::CaptureStderr();
    engine::headless::Options options;
    options.app = game::appInfo();
    options.assetsDir = assets.path();
    auto eng = engine::headless::HeadlessEngine::create(options);
    engine::install(eng.get());
    eng->store().setInt("final", 0);
    eng->director().run(game::createSceneNamed(c.play->scene));
    const loader_checks::ScratchFolder shots;
    eng->frame();
    EXPECT_TRUE(eng->shot(shots.path() + "/first.png"));  // every picture it shows is decoded
    playScene(eng->core(), *c.play, [&] { eng->frame(); });

    EXPECT_EQ(runningName(*eng), c.play->leadsTo);
    const int reports = linesNaming(eng->events(), c.file);
    EXPECT_LE(reports, 1);
    if (c.alwaysReported) {
        EXPECT_EQ(reports, 1);
    }
    EXPECT_TRUE(eng->shot(shots.path() + "/frame.png"));
    eng.reset();
    engine::install(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

std::vector<Case> pictureAndDefinitionCases() {
    std::vector<Case> all;
    for (const auto& list :
         {casesFor("h_bg.png", &kHomePlay, true), casesFor("bg.jpg", &kWashPlay, true),
          casesFor("particle_texture.plist", &kWashPlay, false)}) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenPicturesAndDefinitions,
                         ::testing::ValuesIn(pictureAndDefinitionCases()), caseName);

// Sounds are decoded by the window's mixer, so these run the engine with it
// (on SDL's silent "dummy" output): a file it cannot read is reported once,
// however often the game plays it.
class BrokenSounds : public ::testing::TestWithParam<Case> {};

TEST_P(BrokenSounds, ReportedOnceAndTheSceneStillPlays) {
    const Case& c = GetParam();
    const DamagedAssets assets(c.file, c.damage);
    // Must come before the mixer is opened, as SDL picks its audio driver then. The 1 overrides a
    // value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string warning;
    auto device = engine::sdl::openMixerAudio(warning);
    ASSERT_EQ(warning, "") << "no sound output to test with";
    engine::CoreOptions options;
    options.app = game::appInfo();
    options.assetsDir = assets.path();
    auto core = engine::EngineCore::create(options, std::move(device));
    engine::install(core.get());
    core->director().run(game::createSceneNamed(c.play->scene));
    // The same step playScene assumes when it turns seconds into frames.
    playScene(*core, *c.play, [&] { core->stepFrame(1.0 / 60); });

    EXPECT_EQ(runningName(*core), c.play->leadsTo);
    const int reports = linesNaming(core->events(), c.file);
    EXPECT_LE(reports, 1);
    if (c.alwaysReported) {
        EXPECT_EQ(reports, 1);
    }
    core.reset();
    engine::install(nullptr);
}

std::vector<Case> soundCases() {
    std::vector<Case> all = casesFor("m_bg.mp3", &kHomePlay, true);
    // The home script makes this click twice, so a report repeated at each play would raise the
    // count to 2 and fail.
    const auto click = casesFor("m_click.mp3", &kHomePlay, true);
    all.insert(all.end(), click.begin(), click.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSounds, ::testing::ValuesIn(soundCases()), caseName);

}  // namespace
