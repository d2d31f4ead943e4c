/*
 * Measures a set of sound descriptions and checks the figures against the goals set for them. Each
 * description is rendered in memory and measured, the results are gathered in a map by sound name,
 * and both the table and the goal check read from that map. The music's loudness is looked up only
 * once the map is full, because other sounds are compared with it wherever it stands among the
 * sources.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "description.h"
#include "goals.h"
#include "render.h"

namespace sound {
namespace {

namespace fs = std::filesystem;

// The order of the sources is kept; only the files found within one folder are sorted, because
// directory_iterator promises no order of its own.
std::vector<fs::path> descriptions(const std::vector<std::string>& sources) {
    std::vector<fs::path> out;
    for (const std::string& source : sources) {
        if (!fs::is_directory(source)) {
            out.emplace_back(source);
            continue;
        }
        std::vector<fs::path> inFolder;
        for (const auto& entry : fs::directory_iterator(source)) {
            const fs::path& path = entry.path();
            // CMakeLists.txt has the same extension as a description and can only be ruled out by
            // its name.
            if (path.extension() == ".txt" && path.filename() != "CMakeLists.txt")
                inFolder.push_back(path);
        }
        std::sort(inFolder.begin(), inFolder.end());
        out.insert(out.end(), inFolder.begin(), inFolder.end());
    }
    return out;
}

// Puts the path in front of any message from reading, rendering or measuring, so that one failing
// description among many can be found. A DescriptionError also knows its line, giving "path:12:
// message", so it has its own handler ahead of the general one.
Measures measureDescription(const fs::path& path) {
    try {
        const std::vector<float> samples = renderScore(readDescriptionFile(path.string()));
        return measure(std::vector<double>(samples.begin(), samples.end()));
    } catch (const DescriptionError& e) {
        throw std::runtime_error(path.string() + ":" + std::to_string(e.line()) + ": " + e.what());
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// The two heading rows and the row of figures use the same fourteen column widths, so a change to
// one has to be made in all three. Times arrive in seconds and shares as fractions: 0.012 prints
// as 12 ms and 0.25 as 25.0 %. When no music was measured, musicLufs is 0 and "vs bg" repeats the
// LUFS column.
void printTable(const std::map<std::string, Measures>& measured, double musicLufs) {
    std::printf("%-13s %6s %6s %6s %6s %8s %6s %7s %6s %6s %6s %6s %6s %6s\n", "sound", "length",
                "peak", "LUFS", "vs bg", "centroid", "attack", "loudest", "start", "<250", "0.5-3k",
                "1-8k", "1-4k", ">6k");
    std::printf("%-13s %6s %6s %6s %6s %8s %6s %7s %6s %6s %6s %6s %6s %6s\n", "", "s", "dBFS", "",
                "LU", "Hz", "ms", "ms", "dB", "%", "%", "%", "%", "%");
    for (const auto& [name, m] : measured) {
        std::printf(
            "%-13s %6.2f %6.1f %6.1f %+6.1f %8.0f %6.0f %7.0f %6.1f %6.1f %6.1f %6.1f %6.1f "
            "%6.1f\n",
            name.c_str(), m.seconds, m.peakDb, m.lufs, m.lufs - musicLufs, m.centroidHz,
            1000 * m.onset.attackSeconds, 1000 * m.onset.loudestSeconds, m.onset.startDb,
            100 * m.belowLowHz, 100 * m.melodyBand, 100 * m.waterBand, 100 * m.buzzBand,
            100 * m.aboveHarshHz);
    }
}

std::string range(const Goal& goal) {
    if (goal.low <= 0) return "at most " + format(goal.quantity, goal.high);
    if (goal.high >= kNoLimit) return "at least " + format(goal.quantity, goal.low);
    return format(goal.quantity, goal.low) + " .. " + format(goal.quantity, goal.high);
}

}  // namespace

int printReport(const std::vector<std::string>& sources) {
    std::map<std::string, Measures> measured;
    // The file's stem is the name its goals are found by, and a later description with the same
    // stem replaces the earlier one.
    for (const fs::path& path : descriptions(sources))
        measured[path.stem().string()] = measureDescription(path);
    const auto music = measured.find(kMusicName);
    const double musicLufs = music != measured.end() ? music->second.lufs : 0;
    printTable(measured, musicLufs);

    std::printf("\ngoals\n");
    int unmet = 0;
    for (const SoundGoals& sound : soundGoals()) {
        const auto found = measured.find(sound.name);
        // A sound that was not among the sources is passed over without counting as unmet, so a
        // few sounds can be measured on their own.
        if (found == measured.end()) continue;
        for (const Goal& goal : sound.goals) {
            // With no music to compare against, the difference would mean nothing, so none is
            // printed; the goal still counts as unmet and makes the result 1.
            if (goal.quantity == Quantity::LoudnessAgainstMusic && music == measured.end()) {
                std::printf("  %-13s %-28s needs %s measured too\n", sound.name.c_str(),
                            describe(goal.quantity).c_str(), kMusicName);
                ++unmet;
                continue;
            }
            const double value = valueOf(goal.quantity, found->second, musicLufs);
            // Both limits are inclusive. A value that is not a number fails both comparisons and
            // so is not met.
            const bool met = value >= goal.low && value <= goal.high;
            unmet += met ? 0 : 1;
            std::printf("  %-13s %-28s %10s   goal %-20s %s\n", sound.name.c_str(),
                        describe(goal.quantity).c_str(), format(goal.quantity, value).c_str(),
                        range(goal).c_str(), met ? "met" : "NOT MET");
        }
    }
    return unmet == 0 ? 0 : 1;
}

}  // namespace sound
