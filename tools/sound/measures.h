#pragma once
// What a sound is like to the ear, measured from its samples (mono,
// 44.1 kHz, -1..1): how loud it seems, where its energy lies in the
// spectrum, and how fast it comes in. The sound tool prints these for every
// sound, and the art tests hold the decoded files to the goals of goals.h.

#include <vector>

namespace sound {

// The power spectrum of a whole sound: Hann-windowed frames of 4096 samples,
// half overlapping, their powers summed bin by bin.
struct Spectrum {
    std::vector<double> power;  // bins 0 .. 2048
    double binHz = 0;

    // The share of the energy from `lowHz` up to (not including) `highHz`.
    double share(double lowHz, double highHz) const;
    // The energy-weighted mean frequency.
    double centroidHz() const;
};

Spectrum spectrumOf(const std::vector<double>& samples);

// Integrated loudness in LUFS: K-weighted, in 400 ms blocks a quarter apart,
// gated at -70 LUFS and 10 LU below the ungated mean, for one channel heard
// on its own. A sound shorter than a block counts as one block with silence
// after it, as a short sound seems quieter than a held one.
double loudnessLufs(const std::vector<double>& samples);

// How a sound comes in, from its level in 10 ms windows 1 ms apart: the time
// from its start until it is first within 3 dB of its loudest window, when
// that loudest window comes, and the first window's level against it.
struct Onset {
    double attackSeconds = 0;
    double loudestSeconds = 0;
    double startDb = 0;
};

Onset onsetOf(const std::vector<double>& samples);

struct Measures {
    double seconds = 0;
    double peakDb = 0;
    double lufs = 0;
    double centroidHz = 0;
    Onset onset;
    double belowLowHz = 0;    // share below 250 Hz: the boom a small speaker cannot carry
    double melodyBand = 0;    // share in 0.5-3 kHz, where a small speaker sings
    double waterBand = 0;     // share in 1-8 kHz, where water hisses and patters
    double buzzBand = 0;      // share in 1-4 kHz, a buzz's upper harmonics
    double aboveHarshHz = 0;  // share above 6 kHz, which turns harsh
};

Measures measure(const std::vector<double>& samples);

}  // namespace sound
