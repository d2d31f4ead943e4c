#include "goals.h"

#include <cmath>
#include <cstdio>

namespace sound {
namespace {

// Above 6 kHz a sound turns hissy and shrill; a little air is fine.
constexpr Goal kNotHarsh{Quantity::AboveHarshHz, 0, 0.15};
// A stroke's sound must be there the moment the tool touches: it rises to
// its full level within 20 ms. The cream's stroke plays a turn of the
// rubbing loop from its start, which has no rise of its own; its first
// moment must be near its loudest.
constexpr Goal kHeardAtOnce{Quantity::AttackSeconds, 0, 0.02};
constexpr Goal kStartsNearItsLoudest{Quantity::StartDb, -6, 0};

std::vector<Goal> withShared(std::vector<Goal> own) {
    own.push_back(kNotHarsh);
    return own;
}

}  // namespace

const std::vector<SoundGoals>& soundGoals() {
    static const std::vector<SoundGoals> goals = {
        // A bright tune a small speaker carries, over a bass it need not
        // boom, a minute or more before it comes round again.
        {kMusicName, withShared({{Quantity::Seconds, 60, kNoLimit},
                                 {Quantity::BelowLowHz, 0, 0.30},
                                 {Quantity::MelodyBand, 0.45, kNoLimit}})},
        // Water: a hiss with patter, a little over the music.
        {"m_shower", withShared({{Quantity::LoudnessAgainstMusic, 3, 5},
                                 {Quantity::WaterBand, 0.7, kNoLimit},
                                 {Quantity::BelowLowHz, 0, 0.05}})},
        // The trimmer buzzes, its harmonics reaching up to about 4 kHz.
        {"m_shaving",
         withShared({{Quantity::BuzzBand, 0.25, kNoLimit}, {Quantity::CentroidHz, 700, 2500}})},
        {"m_towel", withShared({kHeardAtOnce})},
        {"m_razer", withShared({kHeardAtOnce})},
        {"m_comb", withShared({kStartsNearItsLoudest})},
        {"m_air_blower", withShared({})},
        {"m_click", withShared({})},
        {"m_menuClick", withShared({})},
        {"m_select", withShared({})},
        {"m_drop", withShared({})},
        {"m_comb1", withShared({})},
        {"adjust", withShared({})},
        {"m_adjust", withShared({})},
    };
    return goals;
}

double valueOf(Quantity quantity, const Measures& m, double musicLufs) {
    switch (quantity) {
        case Quantity::Seconds: return m.seconds;
        case Quantity::LoudnessAgainstMusic: return m.lufs - musicLufs;
        case Quantity::CentroidHz: return m.centroidHz;
        case Quantity::AttackSeconds: return m.onset.attackSeconds;
        case Quantity::StartDb: return m.onset.startDb;
        case Quantity::BelowLowHz: return m.belowLowHz;
        case Quantity::MelodyBand: return m.melodyBand;
        case Quantity::WaterBand: return m.waterBand;
        case Quantity::BuzzBand: return m.buzzBand;
        case Quantity::AboveHarshHz: return m.aboveHarshHz;
    }
    return 0;
}

std::string describe(Quantity quantity) {
    switch (quantity) {
        case Quantity::Seconds: return "length";
        case Quantity::LoudnessAgainstMusic: return "loudness against the music";
        case Quantity::CentroidHz: return "spectral centroid";
        case Quantity::AttackSeconds: return "attack";
        case Quantity::StartDb: return "level at the start";
        case Quantity::BelowLowHz: return "share below 250 Hz";
        case Quantity::MelodyBand: return "share in 0.5-3 kHz";
        case Quantity::WaterBand: return "share in 1-8 kHz";
        case Quantity::BuzzBand: return "share in 1-4 kHz";
        case Quantity::AboveHarshHz: return "share above 6 kHz";
    }
    return "";
}

std::string format(Quantity quantity, double value) {
    char text[32];
    switch (quantity) {
        case Quantity::Seconds: std::snprintf(text, sizeof text, "%.1f s", value); break;
        case Quantity::LoudnessAgainstMusic:
            std::snprintf(text, sizeof text, "%+.1f LU", value);
            break;
        case Quantity::CentroidHz: std::snprintf(text, sizeof text, "%.0f Hz", value); break;
        case Quantity::AttackSeconds:
            std::snprintf(text, sizeof text, "%.0f ms", value * 1000);
            break;
        case Quantity::StartDb: std::snprintf(text, sizeof text, "%.1f dB", value); break;
        default: std::snprintf(text, sizeof text, "%.1f%%", value * 100); break;
    }
    return text;
}

}  // namespace sound
