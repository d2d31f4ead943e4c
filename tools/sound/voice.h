#pragma once
// One sounding thing of a sound description, fully resolved: what to play,
// when, for how long and how it is shaped. The description reader fills
// these in; the renderer turns each into samples.

#include <cstdint>
#include <vector>

namespace sound {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class NoiseColour { White, Pink, Brown };
enum class FilterType { LowPass, HighPass, BandPass, OnePoleLowPass, OnePoleHighPass };

struct FilterSpec {
    FilterType type = FilterType::LowPass;
    double fromHz = 1000;  // cutoff (or centre) at the start of the event
    double toHz = 1000;    // and at its end: an exponential sweep between them
    double q = 0.707;
};

struct Partial {
    double ratio = 1;  // of the fundamental
    double amp = 1;
};

struct Voice {
    Wave wave = Wave::Sine;
    double softness = 0;  // square only: 0 = sharp edges, 1 = nearly a sine
    NoiseColour colour = NoiseColour::White;
    std::vector<Partial> partials;  // extra sines above a sine wave

    double freq = 440;
    double sweepTo = 0;                        // end frequency; 0 = no sweep
    double sweepTime = 0;                      // 0 = over the whole gate
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    double wobbleRate = 0, wobbleOctaves = 0;  // moves every filter's cutoff

    double attack = 0.002, decay = 0.05, sustain = 1, release = 0.02;
    double amp = 0.5;
    double drive = 0;  // soft saturation; 0 = clean
    std::vector<FilterSpec> filters;
    std::uint64_t seed = 1;
};

// A voice placed in time. A whole-loop event sounds through the entire loop
// and past its end by `crossfade`, fading in and out over that overlap, so
// that the part wrapped round to the start joins the end without a seam.
struct Event {
    double start = 0;  // seconds
    double gate = 0;   // seconds the note is held; the release follows
    Voice voice;
    bool wholeLoop = false;
    double crossfade = 0.15;
};

}  // namespace sound
