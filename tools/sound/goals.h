#pragma once
// What every sound must measure to carry on a tablet's small speaker and
// stay kind to a child's ears, heard stroke after stroke: the sound tool
// prints each sound's figures beside these goals, and the art tests hold
// the decoded files to them.

#include <string>
#include <vector>

#include "measures.h"

namespace sound {

// The sound the others' loudness is set against.
inline constexpr const char* kMusicName = "m_bg";

enum class Quantity {
    Seconds,
    LoudnessAgainstMusic,  // LU above the music
    CentroidHz,
    AttackSeconds,
    StartDb,       // the first 10 ms against the loudest
    BelowLowHz,    // share below 250 Hz
    MelodyBand,    // share in 0.5-3 kHz
    WaterBand,     // share in 1-8 kHz
    BuzzBand,      // share in 1-4 kHz
    AboveHarshHz,  // share above 6 kHz
};

// An open end of a goal's range.
inline constexpr double kNoLimit = 1e9;

struct Goal {
    Quantity quantity;
    double low, high;  // inclusive
};

struct SoundGoals {
    std::string name;  // the description's, "m_shower" for m_shower.mp3
    std::vector<Goal> goals;
};

// Every sound of the game, each with its own goals and the ones they all
// share.
const std::vector<SoundGoals>& soundGoals();

double valueOf(Quantity quantity, const Measures& measures, double musicLufs);
// "share above 6 kHz" and the like, and the value as printed ("12.3%").
std::string describe(Quantity quantity);
std::string format(Quantity quantity, double value);

}  // namespace sound
