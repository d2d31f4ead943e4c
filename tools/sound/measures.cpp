/*
 * Reduces a buffer of samples to a handful of numbers. measure runs three independent analyses
 * over the same input: gated loudness, onset timing and a summed power spectrum, from which the
 * centroid and the band shares are then read. The analyses keep nothing between calls, and silent
 * or very short input gives finite figures, because the logarithms have floors and the divisions
 * by total energy or loudest level are guarded.
 */
#include "measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "voice.h"

namespace sound {
namespace {

// Must stay a power of two: fft relies on it, and the half-frame hop and the bin width follow from
// it.
constexpr std::size_t kFrame = 4096;

// Transforms in place by the radix-2 method, without scaling the result. The size must be a power
// of two, since both the index reversal and the doubling of len assume it.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the values in bit-reversed order, with j counting upwards from the top bit. For n = 8,
    // i = 1 meets j = 4 and swaps; at i = 4, j is 1, and the i < j test keeps the pair from being
    // swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of length len / 2 into one of length len, so the
    // short ones must be finished first.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / len);
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= turn) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// One second-order section, run over a whole signal.
struct Biquad {
    // Coefficients are already divided by a0, so run has no a0 term.
    double b0, b1, b2, a1, a2;

    std::vector<double> run(const std::vector<double>& x) const {
        std::vector<double> y(x.size());
        // The history starts at silence on each run, so one section can filter several signals
        // without carry-over.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            y[i] = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x[i];
            y2 = y1;
            y1 = y[i];
        }
        return y;
    }
};

// The K-weighting of loudness meters: a shelf that lifts the highs by 4 dB
// (the head's own effect) and a high-pass that leaves out the lowest bass,
// worked out for our sample rate from their analogue designs.
std::vector<double> kWeighted(const std::vector<double>& x) {
    const double rate = kSampleRate;
    double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    const Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                       (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
                       (1 - k / q + k * k) / a0};
    k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    // The numerator sums to zero, so a constant offset in the samples adds nothing lasting to the
    // loudness.
    const Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    return highPass.run(shelf.run(x));
}

// The caller must keep from + count within the signal and count above zero; neither is checked
// here.
double meanSquare(const std::vector<double>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += s[i] * s[i];
    return sum / static_cast<double>(count);
}

double blockLufs(double meanSquare) {
    // The floor keeps digital silence finite, at -200.691. A mean square of 0.5 gives -0.691 -
    // 3.01, about -3.7.
    return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-20));
}

}  // namespace

double Spectrum::share(double lowHz, double highHz) const {
    double inBand = 0, all = 0;
    // Starts at bin 1 so that a constant offset counts neither in the band nor in the total. Bins
    // are about 10.8 Hz wide and belong to a band by their own frequency: below 250 Hz means bins
    // 1 to 23.
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        all += power[k];
        if (hz >= lowHz && hz < highHz) inBand += power[k];
    }
    return all > 0 ? inBand / all : 0;
}

double Spectrum::centroidHz() const {
    double weighted = 0, all = 0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        weighted += static_cast<double>(k) * binHz * power[k];
        all += power[k];
    }
    return all > 0 ? weighted / all : 0;
}

Spectrum spectrumOf(const std::vector<double>& samples) {
    std::vector<double> s = samples;
    // Without the padding a sound shorter than a frame would never enter the loop below and would
    // have no spectrum.
    if (s.size() < kFrame) s.resize(kFrame, 0.0);
    std::vector<double> window(kFrame);
    for (std::size_t i = 0; i < kFrame; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kFrame);
    Spectrum spectrum;
    spectrum.binHz = static_cast<double>(kSampleRate) / kFrame;
    spectrum.power.assign(kFrame / 2 + 1, 0.0);
    std::vector<std::complex<double>> bins(kFrame);
    // Only whole frames are taken, so 5000 samples give one frame, from 0 to 4095. The sums are
    // not divided by the number of frames, as share and centroidHz use ratios alone.
    for (std::size_t start = 0; start + kFrame <= s.size(); start += kFrame / 2) {
        for (std::size_t i = 0; i < kFrame; ++i) bins[i] = s[start + i] * window[i];
        fft(bins);
        for (std::size_t k = 0; k <= kFrame / 2; ++k) spectrum.power[k] += std::norm(bins[k]);
    }
    return spectrum;
}

double loudnessLufs(const std::vector<double>& samples) {
    const std::size_t block = kSampleRate * 4 / 10, hop = block / 4;
    std::vector<double> weighted = kWeighted(samples);
    // Padding comes after the weighting, so the added part is true silence, not the filters'
    // ringing.
    if (weighted.size() < block) weighted.resize(block, 0.0);
    std::vector<double> blocks;
    for (std::size_t at = 0; at + block <= weighted.size(); at += hop)
        blocks.push_back(meanSquare(weighted, at, block));
    // Averages the blocks' mean squares, not their decibel values, over the blocks strictly above
    // the gate. With none left it returns 0, which blockLufs turns into its floor.
    auto gatedMean = [&blocks](double gateLufs) {
        double sum = 0;
        int count = 0;
        for (double z : blocks) {
            if (blockLufs(z) <= gateLufs) continue;
            sum += z;
            ++count;
        }
        return count > 0 ? sum / count : 0.0;
    };
    // A first mean of -20 LUFS puts the second gate at -30. For quiet sounds the relative gate
    // would drop below -70, so the higher of the two is used.
    const double relativeGate = blockLufs(gatedMean(-70)) - 10;
    return blockLufs(gatedMean(std::max(-70.0, relativeGate)));
}

Onset onsetOf(const std::vector<double>& samples) {
    const std::size_t window = kSampleRate / 100, hop = kSampleRate / 1000;
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= samples.size(); at += hop)
        levels.push_back(std::sqrt(meanSquare(samples, at, window)));
    // A sound shorter than one 441-sample window has no level to compare, and reports zeros like a
    // silent one.
    if (levels.empty()) return {};
    const auto loudestAt = std::max_element(levels.begin(), levels.end());
    const double loudest = *loudestAt;
    if (loudest <= 0) return {};
    // The search cannot fail, since the loudest window itself passes the test. Dividing by the
    // root of two is the 3 dB.
    const auto near = std::find_if(levels.begin(), levels.end(),
                                   [loudest](double l) { return l >= loudest / std::sqrt(2.0); });
    Onset onset;
    onset.attackSeconds = static_cast<double>(near - levels.begin()) * hop / kSampleRate;
    onset.loudestSeconds = static_cast<double>(loudestAt - levels.begin()) * hop / kSampleRate;
    // Zero when the first window is the loudest, otherwise negative. The floor keeps a start from
    // pure silence finite.
    onset.startDb = 20 * std::log10(std::max(levels.front(), 1e-9) / loudest);
    return onset;
}

Measures measure(const std::vector<double>& samples) {
    Measures m;
    m.seconds = static_cast<double>(samples.size()) / kSampleRate;
    double peak = 0;
    for (double x : samples) peak = std::max(peak, std::abs(x));
    m.peakDb = 20 * std::log10(std::max(peak, 1e-9));
    m.lufs = loudnessLufs(samples);
    m.onset = onsetOf(samples);
    const Spectrum spectrum = spectrumOf(samples);
    m.centroidHz = spectrum.centroidHz();
    // The bands overlap, so their shares are not meant to add up to one.
    m.belowLowHz = spectrum.share(0, 250);
    m.melodyBand = spectrum.share(500, 3000);
    m.waterBand = spectrum.share(1000, 8000);
    m.buzzBand = spectrum.share(1000, 4000);
    m.aboveHarshHz = spectrum.share(6000, 1e9);
    return m;
}

}  // namespace sound
