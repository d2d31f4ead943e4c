// Every sound the game plays, decoded by the same mixer library the game
// plays it with: it loads, lasts as long as the moment it marks needs, is
// loud enough without clipping, and the looped ones join end to start
// without a gap or a click.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/headless_fixture.h"

namespace {

constexpr int kRate = 44100;

enum class Use { Effect, Loop, Music };

struct SoundCase {
    const char* file;
    Use use;
};

void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.file; }

constexpr SoundCase kSounds[] = {
    {"m_click.mp3", Use::Effect}, {"m_menuClick.mp3", Use::Effect}, {"m_select.mp3", Use::Effect},
    {"m_drop.mp3", Use::Effect},  {"m_towel.mp3", Use::Effect},     {"m_comb1.mp3", Use::Effect},
    {"m_razer.mp3", Use::Effect}, {"adjust.mp3", Use::Effect},      {"m_adjust.mp3", Use::Effect},
    {"m_comb.mp3", Use::Loop},    {"m_shower.mp3", Use::Loop},      {"m_air_blower.mp3", Use::Loop},
    {"m_shaving.mp3", Use::Loop}, {"m_bg.mp3", Use::Music},
};

// Effects mark a moment and must be over quickly; looped sounds need a turn
// long enough not to be heard as a pattern; the music at least 20 s. The
// effects sit a little above the music.
struct Expectation {
    double minSeconds, maxSeconds;
    double minPeakDb, maxPeakDb;
};

Expectation expectationFor(Use use) {
    switch (use) {
        case Use::Effect: return {0.03, 1.5, -6, -0.3};
        case Use::Loop: return {1.0, 3.0, -10, -1};
        case Use::Music: return {20, 120, -6, -2};
    }
    return {};
}

std::string caseName(const ::testing::TestParamInfo<SoundCase>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

std::string assetPath(const char* file) { return testing_support::assetsDir() + "/" + file; }

// The first channel of a sound as the mixer hands it to the speakers.
std::vector<double> decode(const char* file) {
    Mix_Chunk* chunk = Mix_LoadWAV(assetPath(file).c_str());
    if (!chunk) return {};
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t frames =
        chunk->alen / sizeof(std::int16_t) / static_cast<std::size_t>(channels);
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = samples[i * static_cast<std::size_t>(channels)] / 32768.0;
    Mix_FreeChunk(chunk);
    return out;
}

double rms(const std::vector<double>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

double peakDb(const std::vector<double>& s) {
    double peak = 0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    return 20 * std::log10(std::max(peak, 1e-9));
}

// How far one sample usually moves from the one before: the median step.
double typicalStep(const std::vector<double>& s) {
    std::vector<double> steps(s.size() - 1);
    for (std::size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2),
                     steps.end());
    return steps[steps.size() / 2];
}

std::vector<SoundCase> loopedSounds() {
    std::vector<SoundCase> out;
    std::copy_if(std::begin(kSounds), std::end(kSounds), std::back_inserter(out),
                 [](const SoundCase& c) { return c.use != Use::Effect; });
    return out;
}

class SoundsTest : public ::testing::TestWithParam<SoundCase> {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ready_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                 Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) == 0;
        if (!ready_) error_ = SDL_GetError();
    }
    static void TearDownTestSuite() {
        if (ready_) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override { ASSERT_TRUE(ready_) << "no audio on the dummy driver: " << error_; }

    static inline bool ready_ = false;
    static inline std::string error_;
};

TEST_P(SoundsTest, DecodesWithTheLengthAndLevelOfItsUse) {
    const SoundCase sound = GetParam();
    const Expectation expected = expectationFor(sound.use);
    const std::vector<double> samples = decode(sound.file);
    ASSERT_FALSE(samples.empty()) << sound.file << ": " << Mix_GetError();

    const double seconds = static_cast<double>(samples.size()) / kRate;
    EXPECT_GE(seconds, expected.minSeconds);
    EXPECT_LE(seconds, expected.maxSeconds);
    EXPECT_GE(peakDb(samples), expected.minPeakDb);
    EXPECT_LE(peakDb(samples), expected.maxPeakDb);

    // The music (and any sound the device streams) goes through the music
    // decoder instead, which must agree on the length.
    Mix_Music* music = Mix_LoadMUS(assetPath(sound.file).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_NEAR(Mix_MusicDuration(music), seconds, 0.05);
    Mix_FreeMusic(music);
}

// A loop must start at once (the encoder's lead-in is not heard as a gap),
// and its last sample must lead into its first like any other step of the
// sound. A sustained sound also keeps its level up to the very end.
class LoopedSoundsTest : public SoundsTest {};

TEST_P(LoopedSoundsTest, JoinEndToStartWithoutAGapOrClick) {
    const SoundCase sound = GetParam();
    const std::vector<double> s = decode(sound.file);
    ASSERT_GT(s.size(), static_cast<std::size_t>(kRate));

    const std::size_t edge = kRate / 50;  // 20 ms
    const double level = rms(s, 0, s.size());
    EXPECT_GT(rms(s, 0, edge), 0.2 * level) << "the loop starts with a gap";
    if (sound.use == Use::Loop) {
        EXPECT_GT(rms(s, s.size() - edge, edge), 0.5 * level) << "the loop fades out";
    }

    const double seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, 4 * typicalStep(s) + 0.002)
        << "a jump of " << seam << " at the seam, the usual step is " << typicalStep(s);
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundsTest, ::testing::ValuesIn(kSounds), caseName);
INSTANTIATE_TEST_SUITE_P(EveryLoop, LoopedSoundsTest, ::testing::ValuesIn(loopedSounds()),
                         caseName);

}  // namespace
