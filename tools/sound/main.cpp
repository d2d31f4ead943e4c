// barbershop_sound: turns one sound description into an MP3 file, or
// measures sounds.
//
//   barbershop_sound SOURCE.txt OUTPUT.mp3 [--wav OUTPUT.wav] [--bitrate KBPS]
//   barbershop_sound --measure SOURCE.txt|FOLDER...
//
// The optional WAV copy holds the same samples before encoding, for
// listening and measuring while a sound is being made. --bitrate encodes at
// another bit rate than the game's own (the web's data keeps its music
// smaller). --measure prints
// every sound's figures (a folder stands for its descriptions) and each
// beside its goals; it fails when a goal is not met.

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
#include "report.h"

namespace {

constexpr int kBitRate = 128;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--measure") {
        try {
            return sound::printReport(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }
    std::string wav;
    int kbps = kBitRate;
    if (argc < 3 || !readOptions(argc, argv, wav, kbps)) {
        std::cerr << "usage: barbershop_sound SOURCE.txt OUTPUT.mp3 [--wav OUTPUT.wav] "
                     "[--bitrate KBPS]\n"
                     "       barbershop_sound --measure SOURCE.txt|FOLDER...\n";
        return 2;
    }
    const std::string source = argv[1];
    try {
        const sound::Score score = sound::readDescriptionFile(source);
        const std::vector<float> samples = sound::renderScore(score);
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
