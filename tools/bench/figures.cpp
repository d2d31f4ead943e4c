/*
 * Shows one set of benchmark figures in two forms, a table on the terminal and a JSON file. Both
 * take the same filled-in Figures and change nothing in it, so they can be called in either order.
 * Small helpers print or write one section each, and the goals are worked out afresh from the
 * figures in both forms. What was not measured is left out, explained or written as null,
 * depending on the section.
 */
#include "figures.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "goals.h"

namespace bench {

namespace {

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }
// The part of the untrimmed size that is really held: 3 bytes of 4 give 0.75. With no pictures it
// is 0, since 0 / 0 would give a NaN, which JSON has no way to write.
double share(const PictureBytes& b) {
    return b.untrimmed ? static_cast<double>(b.held) / static_cast<double>(b.untrimmed) : 0;
}

void rule() { std::printf("%s\n", std::string(104, '-').c_str()); }

void printPlayThrough(const Figures& f) {
    // No frames means that no play-through was made, so the whole section is left out.
    if (f.play.frames == 0) return;
    const PlayThrough& p = f.play;
    std::printf("\nplay-through %s\n", p.road.c_str());
    std::printf("  %d frames drawn, %.1f s simulated%s\n", p.frames, p.simulatedSeconds,
                f.paced ? ", paced at 60 Hz as the window is" : ", unpaced");
    std::printf(
        "  before the first frame, as the game starts: the splash's pictures made, %.3f ms\n",
        p.firstPicturesMs);
    // betweenMaxAfter is an index into the frame times and is checked before use. The figure in
    // brackets adds the frame itself: copies of 4 ms after a frame of 3 ms show as 7 ms.
    if (p.betweenMaxMs > 0 && p.betweenMaxAfter < p.frameTimesMs.size())
        std::printf(
            "  between frames, once one is shown: the next scene's copies, longest %.3f ms "
            "after frame %zu (%.3f ms with it)\n",
            p.betweenMaxMs, p.betweenMaxAfter, p.betweenMaxMs + p.frameTimesMs[p.betweenMaxAfter]);
    std::printf("  frame median %.3f ms, 99th percentile %.3f ms (x%.2f), max %.3f ms (x%.2f)\n",
                p.frameMs.median, p.frameMs.p99, p.p99Ratio, p.frameMs.max, p.maxRatio);
    const engine::sdl::CopyCounts& c = p.copies;
    // The casts make each argument match %llu whatever type the counters have.
    std::printf(
        "  copies of pictures made: %llu (to draw them %llu, to turn them %llu, as particles "
        "%llu)\n  of those, made again for a picture that had one (a tint, an opacity): %llu\n",
        static_cast<unsigned long long>(c.total()), static_cast<unsigned long long>(c.pictures),
        static_cast<unsigned long long>(c.turning), static_cast<unsigned long long>(c.particles),
        static_cast<unsigned long long>(c.again));
    for (const HandOverFrame& h : p.handOvers) {
        std::printf("  hand-over to %-10s %8.3f ms  x%.2f of the median", h.to.c_str(), h.ms,
                    h.ratio);
        // The format itself is chosen here. Without the slowest list it is a bare line end, and
        // printf ignores the extra argument.
        std::printf(f.listSlowest ? "  %s\n" : "\n", h.detail.c_str());
    }
    for (const std::string& note : p.notes) std::printf("  note: %s\n", note.c_str());
    if (f.listSlowest) {
        for (const SlowFrame& s : p.slowest)
            std::printf("  slow frame %5zu %8.3f ms  %s\n", s.index, s.ms, s.shown.c_str());
    }
}

void printLowest(const LowestOfRuns& l) {
    if (l.runs == 0) return;
    std::printf("\nplay-through, each frame at its lowest of %d runs\n", l.runs);
    std::printf("  frame median %.3f ms, 99th percentile %.3f ms (x%.2f), max %.3f ms (x%.2f)\n",
                l.frameMs.median, l.frameMs.p99, l.p99Ratio, l.frameMs.max, l.maxRatio);
    // The limit is one 60 Hz refresh, 1000 / 60, which prints as 16.7.
    std::printf("  frames over %.1f ms: %d; the longest, frame %zu: %s\n", kRefreshMs,
                l.framesOver16ms, l.slowestFrame, l.slowestShown.c_str());
}

// The heading is printed without a line end, so that either the reason for not measuring or a
// plain line end can finish it.
void printWindow(const WindowFigures& w) {
    std::printf("\nreal window%s%s on a private X screen", w.size.empty() ? "" : " ",
                w.size.c_str());
    if (!w.measured) {
        std::printf(": not measured (%s)\n", w.whyNot.c_str());
        return;
    }
    std::printf("\n");
    if (w.startupMs)
        std::printf("  start-up to the first frame: %.1f ms (lowest of runs)\n", *w.startupMs);
    // The figure is a fraction of one core, so 0.05 prints as 5.0 %; the JSON keeps the fraction.
    for (const auto& [scene, cpu] : w.restCpu)
        std::printf("  at rest in %-11s %5.1f %% of one core\n", scene.c_str(), cpu * 100);
    if (w.residentStartMb)
        std::printf("  resident on the first screen: %.1f MB\n", *w.residentStartMb);
    // Unlike the start-up and first-screen figures, which are skipped when absent, this one says
    // why it is missing.
    if (w.residentMb)
        std::printf("  resident after all four customers: %.1f MB\n", *w.residentMb);
    else
        std::printf("  resident after all four customers: not measured (%s)\n",
                    w.residentNote.c_str());
}

}  // namespace

// Prints from the general to the particular: the machine and the floor, a row for each scene, the
// totals, the play-through, the window and last the goals. The floor comes first because the
// /floor column is measured against it.
void printTable(const Figures& f) {
    std::printf(
        "\nBarbershop benchmark: SDL software renderer at %d x %d, %u of the machine's %u "
        "cores%s\n",
        kWidth, kHeight, f.cores, f.machineCores,
        f.quick ? " (quick: a few frames each, figures are rough)" : "");
    std::printf("floor (one opaque full-screen copy and present): %.3f ms\n\n", f.floorMs);
    std::printf("%-11s %9s %6s %9s %7s %9s %10s %6s %10s %10s\n", "scene", "overdraw", "draws",
                "frame ms", "/floor", "tex MiB", "untrimmed", "share", "build cold", "build warm");
    rule();
    for (const SceneRow& r : f.rows) {
        // A missing scene has only its name; its other figures are still their starting zeros and
        // would read as measurements.
        if (r.missing) {
            std::printf("%-11s %9s\n", r.name.c_str(), "missing");
            continue;
        }
        // The build times are eight wide plus "ms", which fills the ten characters of their
        // headings.
        std::printf("%-11s %9.2f %6.0f %9.3f %7.1f %9.2f %10.2f %6.3f %8.2fms %8.2fms\n",
                    r.name.c_str(), r.overdraw, r.drawCalls, r.frameMs, r.floorRatio,
                    mib(r.bytes.held), mib(r.bytes.untrimmed), share(r.bytes), r.buildColdMs,
                    r.buildWarmMs);
    }
    rule();
    std::printf("%-11s %43.2f %10.2f %6.3f\n", "play scenes", mib(f.activityScenes.held),
                mib(f.activityScenes.untrimmed), share(f.activityScenes));
    std::printf("%-11s %43.2f %10.2f %6.3f\n", "whole game", mib(f.wholeGame.held),
                mib(f.wholeGame.untrimmed), share(f.wholeGame));

    printPlayThrough(f);
    printLowest(f.lowest);
    if (f.listSlowest) {
        for (const SlowFrame& s : f.lowest.slowest)
            std::printf("  lowest slow frame %5zu %8.3f ms  %s\n", s.index, s.ms, s.shown.c_str());
    }
    if (f.play.frames > 0)
        std::printf("\nheadless, no drawing: %.0f x real time (%.1f s simulated)\n",
                    f.headlessSpeed, f.headlessSimulated);
    printWindow(f.window);
    // The goals are judged from the complete figures, so every section must be filled in before
    // the table is printed.
    printGoals(goalsOf(f));
    std::printf("benchmark took %.1f s\n", f.benchSeconds);
}

namespace {

// Makes a JSON string by putting a backslash before each quote and backslash: a"b becomes "a\"b".
// Other characters are copied as they stand, so the text must be free of line breaks.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Keeps a missing figure apart from a measured zero: the first gives null, the second 0. Six
// significant digits are kept, so 1234.5678 is written as 1234.57.
std::string optionalJson(const std::optional<double>& v) {
    if (!v) return "null";
    std::ostringstream o;
    o.precision(6);
    o << *v;
    return o.str();
}

// Writes the summary without the list of slow frames. The caller leaves it out when there were no
// runs.
std::string lowestJson(const LowestOfRuns& l) {
    std::ostringstream o;
    o.precision(6);
    o << "{\"runs\":" << l.runs << ",\"medianMs\":" << l.frameMs.median
      << ",\"p99Ms\":" << l.frameMs.p99 << ",\"maxMs\":" << l.frameMs.max
      << ",\"p99Ratio\":" << l.p99Ratio << ",\"maxRatio\":" << l.maxRatio
      << ",\"framesOver16ms\":" << l.framesOver16ms << ",\"slowestFrame\":" << l.slowestFrame
      << "}";
    return o.str();
}

// Without a display nothing is measured: the figures are null, never zero.
std::string windowJson(const WindowFigures& w) {
    std::ostringstream o;
    o.precision(6);
    o << "{\"measured\":" << (w.measured ? "true" : "false") << ",\"size\":" << quoted(w.size);
    if (!w.measured) o << ",\"whyNot\":" << quoted(w.whyNot);
    o << ",\"restCpu\":";
    // A measured window gives an object keyed by scene, empty if no scene was timed; an unmeasured
    // one gives null.
    if (w.measured) {
        o << "{";
        for (std::size_t i = 0; i < w.restCpu.size(); ++i)
            o << (i ? "," : "") << quoted(w.restCpu[i].first) << ":" << w.restCpu[i].second;
        o << "}";
    } else {
        o << "null";
    }
    o << ",\"startupMs\":" << optionalJson(w.startupMs)
      << ",\"residentMb\":" << optionalJson(w.residentMb)
      << ",\"residentStartMb\":" << optionalJson(w.residentStartMb);
    if (!w.residentNote.empty()) o << ",\"residentNote\":" << quoted(w.residentNote);
    return o.str() + "}";
}

// Sizes are written in whole bytes, where the table shows MiB. The share comes from the same
// helper as the table's, so the two agree.
std::string bytesJson(const PictureBytes& b) {
    std::ostringstream o;
    o << "{\"pictures\":" << b.pictures << ",\"held\":" << b.held
      << ",\"untrimmed\":" << b.untrimmed << ",\"share\":" << share(b) << "}";
    return o.str();
}

}  // namespace

// Builds the whole text in memory before touching the file. The objects and arrays are opened and
// closed by hand across several statements, so a new field must go in before the bracket that ends
// its section.
bool writeJson(const Figures& f, const std::string& path) {
    std::ostringstream o;
    o.precision(6);
    o << "{\"renderer\":\"sdl-software\",\"width\":" << kWidth << ",\"height\":" << kHeight
      << ",\"cores\":" << f.cores << ",\"machineCores\":" << f.machineCores
      << ",\"quick\":" << (f.quick ? "true" : "false")
      << ",\"paced\":" << (f.paced ? "true" : "false") << ",\"floorMs\":" << f.floorMs
      << ",\n\"scenes\":[";
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const SceneRow& r = f.rows[i];
        // The comma goes before each row but the first, so no comma is left hanging after the
        // last.
        o << (i ? ",\n" : "\n") << "{\"name\":" << quoted(r.name);
        if (r.missing) {
            // The object is closed at once, so a reader must look for "missing" before asking for
            // the other fields.
            o << ",\"missing\":true}";
            continue;
        }
        o << ",\"overdraw\":" << r.overdraw << ",\"drawCalls\":" << r.drawCalls
          << ",\"frameMs\":" << r.frameMs << ",\"floorRatio\":" << r.floorRatio
          << ",\"textures\":" << bytesJson(r.bytes) << ",\"buildColdMs\":" << r.buildColdMs
          << ",\"buildWarmMs\":" << r.buildWarmMs << "}";
    }
    const PlayThrough& p = f.play;
    // Closes the scenes and opens the play-through. Unlike in the table, this section is written
    // even with no frames, and then holds zeros.
    o << "],\n\"playScenesTextures\":" << bytesJson(f.activityScenes)
      << ",\"wholeGameTextures\":" << bytesJson(f.wholeGame)
      << ",\n\"playThrough\":{\"road\":" << quoted(p.road) << ",\"frames\":" << p.frames
      << ",\"simulatedSeconds\":" << p.simulatedSeconds
      << ",\"firstPicturesMs\":" << p.firstPicturesMs
      << ",\"betweenFramesMaxMs\":" << p.betweenMaxMs << ",\"medianMs\":" << p.frameMs.median
      << ",\"p99Ms\":" << p.frameMs.p99 << ",\"maxMs\":" << p.frameMs.max
      << ",\"p99Ratio\":" << p.p99Ratio << ",\"maxRatio\":" << p.maxRatio
      << ",\"copies\":{\"pictures\":" << p.copies.pictures << ",\"turning\":" << p.copies.turning
      << ",\"particles\":" << p.copies.particles << ",\"again\":" << p.copies.again
      << "},\"handOvers\":[";
    for (std::size_t i = 0; i < p.handOvers.size(); ++i) {
        const HandOverFrame& h = p.handOvers[i];
        o << (i ? "," : "") << "{\"to\":" << quoted(h.to) << ",\"ms\":" << h.ms
          << ",\"ratio\":" << h.ratio << "}";
    }
    o << "],\"notes\":[";
    for (std::size_t i = 0; i < p.notes.size(); ++i) o << (i ? "," : "") << quoted(p.notes[i]);
    o << "]";
    // The play-through object is still open here, so the lowest of runs becomes a field inside it;
    // the brace written next closes it.
    if (f.lowest.runs > 0) o << ",\"lowestOfRuns\":" << lowestJson(f.lowest);
    o << "},\n\"headlessSpeed\":" << f.headlessSpeed
      << ",\"headlessSimulatedSeconds\":" << f.headlessSimulated
      << ",\n\"window\":" << windowJson(f.window) << ",\n\"goals\":" << goalsJson(goalsOf(f))
      << ",\n\"benchSeconds\":" << f.benchSeconds << "}\n";
    // Opening empties an earlier file of that name, so it waits until the text is ready. If the
    // path cannot be opened, the stream is left failed, the write does nothing and the result is
    // false.
    std::ofstream file(path);
    file << o.str();
    return static_cast<bool>(file);
}

}  // namespace bench
