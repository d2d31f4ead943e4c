// barbershop_sound: turns one sound description into an MP3 file.
//
//   barbershop_sound SOURCE.txt OUTPUT.mp3 [--wav OUTPUT.wav] [--bitrate KBPS]
//
// The optional WAV copy holds the same samples before encoding, for
// listening and measuring while a sound is being made. --bitrate encodes at
// another bit rate than the game's own (the web's data keeps its music
// smaller).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "description.h"
#include "mp3_encoder.h"
#include "render.h"

namespace {

constexpr int kBitRate = 128;

std::vector<float> renderScore(const sound::Score& score) {
    std::vector<double> mix(static_cast<std::size_t>(score.samples), 0.0);
    for (const sound::Event& event : score.events) sound::renderEvent(event, mix, score.loop);
    double peak = 0;
    for (double x : mix) peak = std::max(peak, std::abs(x));
    const double gain = peak > 0 ? std::pow(10.0, score.peakDb / 20) / peak : 0;
    std::vector<float> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [gain](double x) { return static_cast<float>(x * gain); });
    return out;
}

void putLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> wavBytes(const std::vector<float>& samples) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> b;
    for (char c : std::string("RIFF")) b.push_back(static_cast<std::uint8_t>(c));
    putLe(b, 36 + dataSize, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    putLe(b, 16, 4);
    putLe(b, 1, 2);  // PCM
    putLe(b, 1, 2);  // mono
    putLe(b, sound::kSampleRate, 4);
    putLe(b, sound::kSampleRate * 2, 4);
    putLe(b, 2, 2);
    putLe(b, 16, 2);
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    putLe(b, dataSize, 4);
    for (float x : samples) {
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        putLe(b, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)), 2);
    }
    return b;
}

// Written beside the target and renamed over it, so that a failed run never
// leaves half a file that the build would take as up to date.
// Anything that is not a plain file (a pipe, a device) is written in place.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    const bool plain = !std::filesystem::exists(path) || std::filesystem::is_regular_file(path);
    std::filesystem::path target = path;
    if (plain) target += ".part";
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + target.string());
    }
    if (plain) std::filesystem::rename(target, path);
}

}  // namespace

// The options after SOURCE and OUTPUT; false for anything else.
bool readOptions(int argc, char** argv, std::string& wav, int& kbps) {
    for (int i = 3; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return false;
        if (option == "--wav") {
            wav = argv[i + 1];
        } else if (option == "--bitrate") {
            const std::string value = argv[i + 1];
            const auto digits = value.find_first_not_of("0123456789");
            if (value.empty() || value.size() > 3 || digits != std::string::npos) return false;
            kbps = std::stoi(value);
        } else {
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    std::string wav;
    int kbps = kBitRate;
    if (argc < 3 || !readOptions(argc, argv, wav, kbps)) {
        std::cerr << "usage: barbershop_sound SOURCE.txt OUTPUT.mp3 [--wav OUTPUT.wav] "
                     "[--bitrate KBPS]\n";
        return 2;
    }
    const std::string source = argv[1];
    try {
        std::ifstream in(source);
        if (!in) throw std::runtime_error("cannot read the file");
        const sound::Score score = sound::readDescription(in);
        const std::vector<float> samples = renderScore(score);
        writeFile(argv[2], sound::encodeMp3(samples, kbps, score.loop));
        if (!wav.empty()) writeFile(wav, wavBytes(samples));
    } catch (const sound::DescriptionError& e) {
        std::cerr << source << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << source << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
