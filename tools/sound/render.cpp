/*
 * Renders a score by adding its events one by one into a buffer of doubles, then scaling the whole
 * to the score's peak level. Within an event each sample goes from oscillator or noise through
 * drive and filters to the gain curve, and oscillator phases and filter memory carry over from
 * sample to sample, so samples must be made in order. In a loop, positions past the end wrap to
 * the start; events spanning the whole loop are first retuned to whole cycles and crossfaded over
 * their own beginning. Noise depends only on the voice's colour and seed, which makes renders
 * repeatable.
 */
#include "render.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A small fast generator of our own, so every build hears the same noise.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        // A zero state would stay zero through the shifts below and give the same value for ever.
        if (state_ == 0) state_ = 1;
    }
    double uniform() {  // -1 .. 1
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        // Keeps the top 53 bits, which a double holds exactly; divided by 2^52 they span 0 to just
        // under 2, so the result can be -1 but not 1.
        const std::uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 11;
        return static_cast<double>(bits) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    std::uint64_t state_;
};

// White, pink (rows of held random values, row k renewed every 2^k samples,
// which falls off by about 3 dB an octave) or brown (leaky integration).
class Noise {
public:
    // Fills the rows at once, so pink noise starts at its full spread instead of building up. The
    // draws happen for the other colours too, so removing them would change every seeded noise.
    Noise(NoiseColour colour, std::uint64_t seed) : colour_(colour), random_(seed) {
        for (double& row : rows_) {
            row = random_.uniform();
            rowSum_ += row;
        }
    }
    double next() {
        switch (colour_) {
            case NoiseColour::White: return random_.uniform();
            case NoiseColour::Pink: {
                ++counter_;
                // The count of trailing zeros picks the row: counts 1, 3, 5 renew row 0, counts 2,
                // 6, 10 row 1, counts 4, 12 row 2. At most one row changes per sample, and rowSum_
                // must follow each change. A multiple of 4096 gives row 12 or more and renews
                // none.
                const int row = std::countr_zero(counter_);
                if (row < kRows) {
                    rowSum_ -= rows_[row];
                    rows_[row] = random_.uniform();
                    rowSum_ += rows_[row];
                }
                return (rowSum_ + random_.uniform()) * 0.25;
            }
            case NoiseColour::Brown:
                // The leak of 0.004 a sample pulls the sum back towards zero; a plain running sum
                // would wander without bound.
                brown_ = 0.996 * brown_ + 0.08 * random_.uniform();
                return brown_ * 1.6;
        }
        return 0;
    }

private:
    static constexpr int kRows = 12;
    NoiseColour colour_;
    Random random_;
    double rows_[kRows] = {};
    double rowSum_ = 0;
    unsigned counter_ = 0;
    double brown_ = 0;
};

// A second-order section (or a one-pole one) whose cutoff may move while it
// runs; coefficients are worked out from the usual analogue prototypes.
class Filter {
public:
    explicit Filter(const FilterSpec& spec) : spec_(spec) {}

    void tune(double hz) {
        // Sweep and wobble can push the cutoff anywhere, so it is held between 10 Hz and just
        // under half the sample rate, where the formulas below stay stable.
        hz = std::clamp(hz, 10.0, 0.45 * kSampleRate);
        const double w = kTwoPi * hz / kSampleRate;
        if (spec_.type == FilterType::OnePoleLowPass || spec_.type == FilterType::OnePoleHighPass) {
            pole_ = std::exp(-w);
            return;
        }
        const double cosW = std::cos(w);
        const double alpha = std::sin(w) / (2 * std::max(spec_.q, 0.05));
        double b0 = 0, b1 = 0, b2 = 0;
        switch (spec_.type) {
            case FilterType::LowPass:
                b0 = b2 = (1 - cosW) / 2;
                b1 = 1 - cosW;
                break;
            case FilterType::HighPass:
                b0 = b2 = (1 + cosW) / 2;
                b1 = -(1 + cosW);
                break;
            default:  // band-pass with unit gain at its centre
                b0 = alpha;
                b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * cosW / a0;
        a2_ = (1 - alpha) / a0;
    }

    double process(double x) {
        switch (spec_.type) {
            case FilterType::OnePoleLowPass: low_ = (1 - pole_) * x + pole_ * low_; return low_;
            case FilterType::OnePoleHighPass:
                low_ = (1 - pole_) * x + pole_ * low_;
                return x - low_;
            default: {
                // The order matters: z1_ needs the old z2_, so z2_ is renewed last. Both survive
                // tune, which lets the cutoff move without restarting the filter.
                const double y = b0_ * x + z1_;
                z1_ = b1_ * x - a1_ * y + z2_;
                z2_ = b2_ * x - a2_ * y;
                return y;
            }
        }
    }

    // The cutoff at `progress` (0..1) through the event, before any wobble.
    double cutoffAt(double progress) const {
        // Moves by equal ratios, as pitch is heard: from 200 to 800 Hz the halfway point is 400,
        // not 500. Both ends must be above zero.
        return spec_.fromHz * std::pow(spec_.toHz / spec_.fromHz, progress);
    }

private:
    FilterSpec spec_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
    double pole_ = 0, low_ = 0;
};

// Correction that rounds off a saw's jump within one step on either side of the wrap, to lessen
// aliasing. It runs to 1 just before the wrap and is -1 at it; taken from the saw's 1 and -1, both
// sides meet at 0.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double wrap01(double x) { return x - std::floor(x); }

// Each periodic wave starts at zero so that a note begins without a step.
double oscillator(const Voice& v, double phase, double step, double freq) {
    switch (v.wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1 - 4 * std::abs(wrap01(phase + 0.25) - 0.5);
        case Wave::Square: {
            // A squashed sine: the edges get no steeper than the sample rate
            // can carry, and softness rounds them further.
            const double wanted = 1 + 40 * (1 - v.softness) * (1 - v.softness);
            // At 440 Hz the limit is about 16, so a softness of 0, which asks for 41, gets 16. A
            // softness of 1 gives 1, close to a sine. Dividing by tanh(k) keeps the peaks at 1
            // whatever k is.
            const double k = std::max(1.0, std::min(wanted, kSampleRate / (kTwoPi * freq)));
            return std::tanh(k * std::sin(kTwoPi * phase)) / std::tanh(k);
        }
        case Wave::Saw: {
            // The half-cycle shift moves the jump to mid-cycle, so the wave passes through zero at
            // phase 0.
            const double p = wrap01(phase + 0.5);
            return 2 * p - 1 - polyBlep(p, step);
        }
        case Wave::Noise: break;
    }
    return 0;
}

double cube(double x) { return x * x * x; }

double holdLevel(const Voice& v, double t) {
    // An attack or decay of zero never reaches its division, because the comparison already fails.
    // With sustain 0.4, halfway through the decay the level is 0.4 + 0.6 * 0.125 = 0.475.
    if (t < v.attack) return t / v.attack;
    const double u = t - v.attack;
    if (u < v.decay) return v.sustain + (1 - v.sustain) * cube(1 - u / v.decay);
    return v.sustain;
}

double envelope(const Event& e, double t) {
    const Voice& v = e.voice;
    if (t < e.gate) return holdLevel(v, t);
    const double u = t - e.gate;
    if (u >= v.release) return 0;
    // The release falls from the level held when the gate ends, even mid-attack: a gate of 0.05 s
    // under an attack of 0.1 s releases from 0.5, without a jump.
    return holdLevel(v, e.gate) * cube(1 - u / v.release);
}

// Across the overlap a noise fades with constant power (the two ends are
// unrelated) and a tone with constant amplitude (the two ends are in phase).
double loopFade(const Event& e, double t) {
    // The event sounds for gate plus crossfade. With a gate as long as the loop, the tail lands on
    // the fade-in, and the two gains add up to one for tones, or their squares do for noise.
    const double x = e.crossfade;
    const bool noise = e.voice.wave == Wave::Noise;
    const double halfPi = std::numbers::pi / 2;
    if (t < x) return noise ? std::sin(halfPi * t / x) : t / x;
    if (t > e.gate) {
        const double u = std::min(1.0, (t - e.gate) / x);
        return noise ? std::cos(halfPi * u) : 1 - u;
    }
    return 1;
}

double wholeCycles(double rate, double seconds) {
    // A rate of zero means the effect is off and must stay so; rounding would otherwise lift it to
    // one cycle.
    if (rate <= 0) return rate;
    // 440.3 Hz over 2 s is 880.6 cycles, rounded to 881, so 440.5 Hz.
    return std::max(1.0, std::round(rate * seconds)) / seconds;
}

Voice fitToLoop(Voice v, double seconds) {
    const double freq = wholeCycles(v.freq, seconds);
    // Each partial is rounded as a frequency of its own, then turned back into a ratio of the new
    // fundamental, so that it too closes its cycle at the seam.
    for (Partial& p : v.partials) p.ratio = wholeCycles(p.ratio * freq, seconds) / freq;
    v.freq = freq;
    // A sliding pitch could not come round to the pitch it began with, so the sweep is dropped.
    v.sweepTo = 0;
    v.vibratoRate = wholeCycles(v.vibratoRate, seconds);
    v.tremoloRate = wholeCycles(v.tremoloRate, seconds);
    v.wobbleRate = wholeCycles(v.wobbleRate, seconds);
    return v;
}

}  // namespace

double eventLength(const Event& event) {
    if (event.wholeLoop) return event.gate + event.crossfade;
    return event.gate + event.voice.release;
}

void renderEvent(const Event& source, std::vector<double>& mix, bool loop) {
    // Also guards the remainder by size below, which an empty mix would make a division by zero.
    if (mix.empty()) return;
    Event event = source;
    if (event.wholeLoop) event.voice = fitToLoop(event.voice, event.gate);
    const Voice& v = event.voice;
    const long total = std::lround(eventLength(event) * kSampleRate);
    const long first = std::lround(event.start * kSampleRate);
    const long size = static_cast<long>(mix.size());

    Noise noise(v.colour, v.seed);
    std::vector<Filter> filters;
    for (const FilterSpec& spec : v.filters) filters.emplace_back(spec);
    std::vector<double> partialPhases(v.partials.size(), 0.0);
    const double sweepTime = v.sweepTime > 0 ? v.sweepTime : std::max(event.gate, 1e-3);
    const double drive = v.drive > 0 ? std::tanh(v.drive) : 1;
    double phase = 0;

    for (long n = 0; n < total; ++n) {
        long at = first + n;
        // The second remainder brings negative positions into range: with size 1000, -30 becomes
        // 970. An event longer than the loop lands on itself again and adds up.
        if (loop) at = ((at % size) + size) % size;
        if (at < 0 || at >= size) continue;
        const double t = static_cast<double>(n) / kSampleRate;

        double freq = v.freq;
        // Slides by equal ratios and holds the target once sweepTime has passed: 220 to 440 Hz is
        // at about 311 halfway.
        if (v.sweepTo > 0) freq *= std::pow(v.sweepTo / v.freq, std::min(t / sweepTime, 1.0));
        if (v.vibratoRate > 0)
            freq *= std::exp2(v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12);
        const double step = freq / kSampleRate;

        double x = 0;
        if (v.wave == Wave::Noise) {
            x = noise.next();
        } else {
            x = oscillator(v, phase, step, freq);
            for (std::size_t i = 0; i < v.partials.size(); ++i) {
                const double partialStep = step * v.partials[i].ratio;
                // A partial near or above half the sample rate would fold back as a false tone, so
                // it is silent, but its phase runs on for when the pitch comes down again.
                if (partialStep < 0.45)
                    x += v.partials[i].amp * std::sin(kTwoPi * partialPhases[i]);
                partialPhases[i] = wrap01(partialPhases[i] + partialStep);
            }
            // Phase is accumulated, not worked out from t, so a change of pitch bends the wave
            // without a jump.
            phase = wrap01(phase + step);
        }
        // Dividing by tanh of the drive keeps an input of 1 at 1 while lifting quieter parts: with
        // drive 3, 0.5 becomes about 0.91.
        if (v.drive > 0) x = std::tanh(v.drive * x) / drive;

        if (!filters.empty()) {
            // Retuning costs powers and trigonometry for each filter, so it is done every eighth
            // sample, about 0.18 ms apart.
            if (n % 8 == 0) {
                const double progress = std::min(t / std::max(event.gate, 1e-3), 1.0);
                const double wobble =
                    v.wobbleRate > 0
                        ? std::exp2(v.wobbleOctaves * std::sin(kTwoPi * v.wobbleRate * t))
                        : 1.0;
                for (Filter& f : filters) f.tune(f.cutoffAt(progress) * wobble);
            }
            for (Filter& f : filters) x = f.process(x);
        }

        // The gain comes after the filters, so their ringing fades with the event too.
        double gain = v.amp * (event.wholeLoop ? loopFade(event, t) : envelope(event, t));
        if (v.tremoloRate > 0)
            gain *= 1 - v.tremoloDepth * 0.5 * (1 - std::cos(kTwoPi * v.tremoloRate * t));
        mix[static_cast<std::size_t>(at)] += gain * x;
    }
}

std::vector<float> renderScore(const Score& score) {
    std::vector<double> mix(static_cast<std::size_t>(score.samples), 0.0);
    for (const Event& event : score.events) renderEvent(event, mix, score.loop);
    double peak = 0;
    for (double x : mix) peak = std::max(peak, std::abs(x));
    // The loudest sample lands exactly on peakDb, so event amplitudes matter only relative to each
    // other. At -6 dB with a mix peak of 2 the gain is about 0.25; a silent mix stays silent.
    const double gain = peak > 0 ? std::pow(10.0, score.peakDb / 20) / peak : 0;
    std::vector<float> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [gain](double x) { return static_cast<float>(x * gain); });
    return out;
}

}  // namespace sound
