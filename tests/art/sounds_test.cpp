// Every sound the game plays, decoded by the same mixer library the game
// plays it with: it loads, lasts as long as the moment it marks needs, is
// loud enough without clipping, and the looped ones join end to start
// without a gap or a click and never fall silent. Each meets its goals for
// a small speaker and a child's ears (tools/sound/goals.cpp: loudness
// against the music, where its energy lies, how fast it comes in), the same
// figures the sound tool prints.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "tools/sound/goals.h"
#include "tools/sound/measures.h"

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
// long enough not to be heard as a pattern; the music, heard all through a
// play, at least a minute. The effects sit a little above the music.
struct Expectation {
    double minSeconds, maxSeconds;
    double minPeakDb, maxPeakDb;
};

Expectation expectationFor(Use use) {
    switch (use) {
        case Use::Effect: return {0.03, 1.5, -6, -0.3};
        case Use::Loop: return {1.0, 3.0, -10, -1};
        case Use::Music: return {60, 120, -6, -2};
    }
    return {};
}

// "m_shower" for "m_shower.mp3": the description's name, and the case's.
std::string stem(const char* file) {
    const std::string name = file;
    return name.substr(0, name.find('.'));
}

std::string caseName(const ::testing::TestParamInfo<SoundCase>& info) {
    return stem(info.param.file);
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

// How far sample i strays from the straight line through its neighbours
// (the second difference), reading the sound round its loop. A click is a
// break in that line; a wave's own curve, however steep, bends it little.
double bendAt(const std::vector<double>& s, std::size_t i) {
    const std::size_t n = s.size();
    return std::abs(s[(i + n - 1) % n] - 2 * s[i] + s[(i + 1) % n]);
}

// The most the sound bends within `reach` samples on either side of the
// seam, the two samples that meet there left out.
double bendAroundTheSeam(const std::vector<double>& s, std::size_t reach) {
    double most = 0;
    for (std::size_t i = 1; i <= reach; ++i)
        most = std::max({most, bendAt(s, i), bendAt(s, s.size() - 1 - i)});
    return most;
}

// The longest run of samples, in seconds, that stays below `floorDb`.
double longestQuiet(const std::vector<double>& s, double floorDb) {
    const double floor = std::pow(10.0, floorDb / 20);
    std::size_t run = 0, longest = 0;
    for (double x : s) {
        run = std::abs(x) < floor ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / kRate;
}

std::vector<SoundCase> soundsWhere(bool (*keep)(const SoundCase&)) {
    std::vector<SoundCase> out;
    std::copy_if(std::begin(kSounds), std::end(kSounds), std::back_inserter(out), keep);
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
// and its last sample must lead into its first as smoothly as the sound
// runs on either side of the seam: a break no larger than the sound's own
// roughness there is lost in it, and on a smooth hum even a small one
// stands out. A sustained sound also keeps its level up to the very end.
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

    // The two samples that meet at the seam, the last and the first.
    const double seam = std::max(bendAt(s, s.size() - 1), bendAt(s, 0));
    const double around = bendAroundTheSeam(s, kRate / 1000);
    EXPECT_LE(seam, 1.5 * around + 0.002)
        << "a break of " << seam << " at the seam, the sound bends by up to " << around
        << " within a millisecond of it";
}

// Music that drops out before a bar line, or a loop with a hole in it, is
// heard as a stutter. Nothing that loops falls below -54 dBFS for longer
// than a few milliseconds (a wave's own zero crossings take far less).
TEST_P(LoopedSoundsTest, NeverFallsSilent) {
    const SoundCase sound = GetParam();
    const std::vector<double> s = decode(sound.file);
    ASSERT_FALSE(s.empty()) << Mix_GetError();
    EXPECT_LE(longestQuiet(s, -54), 0.005);
}

// Each sound's goals (tools/sound/goals.cpp), on the file as decoded; the
// loudness goals are against the music as decoded.
class SoundGoalsTest : public SoundsTest {};

TEST_P(SoundGoalsTest, MeetsItsGoalsForASmallSpeaker) {
    const std::string name = stem(GetParam().file);
    const auto& all = sound::soundGoals();
    const auto goals = std::find_if(all.begin(), all.end(),
                                    [&name](const sound::SoundGoals& g) { return g.name == name; });
    ASSERT_NE(goals, all.end()) << name << " has no goals in tools/sound/goals.cpp";
    const std::vector<double> s = decode(GetParam().file);
    static const std::vector<double> music = decode("m_bg.mp3");
    ASSERT_FALSE(s.empty() || music.empty()) << Mix_GetError();
    const sound::Measures measured = sound::measure(s);
    static const double musicLufs = sound::loudnessLufs(music);
    for (const sound::Goal& goal : goals->goals) {
        const double value = sound::valueOf(goal.quantity, measured, musicLufs);
        EXPECT_TRUE(value >= goal.low && value <= goal.high)
            << sound::describe(goal.quantity) << " is " << sound::format(goal.quantity, value)
            << ", the goal " << sound::format(goal.quantity, goal.low) << " .. "
            << sound::format(goal.quantity, goal.high);
    }
}

// The goals cover exactly the sounds the game plays, so none escapes them.
TEST(SoundGoals, NameEverySoundOfTheGame) {
    std::set<std::string> played, withGoals;
    for (const SoundCase& c : kSounds) played.insert(stem(c.file));
    for (const sound::SoundGoals& g : sound::soundGoals()) withGoals.insert(g.name);
    EXPECT_EQ(withGoals, played);
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundsTest, ::testing::ValuesIn(kSounds), caseName);
INSTANTIATE_TEST_SUITE_P(EveryLoop, LoopedSoundsTest,
                         ::testing::ValuesIn(soundsWhere([](const SoundCase& c) {
                             return c.use != Use::Effect;
                         })),
                         caseName);
INSTANTIATE_TEST_SUITE_P(EverySound, SoundGoalsTest, ::testing::ValuesIn(kSounds), caseName);

}  // namespace
