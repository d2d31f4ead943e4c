/*
 * Turns measured figures into a list of verdicts and writes that list as a text table or as JSON.
 * goalsOf passes each value with its limit to judged, which decides whether it is met and words
 * the gap; for the scene table, worstRow first picks the highest row. A figure that reaches judged
 * without a value is still listed, as unmet, so a skipped measurement shows up as a gap.
 * printGoals and goalsJson only read the finished list.
 */
#include "goals.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace bench {

namespace {

enum class Bound { atMost, below, atLeast };

struct Limit {
    Bound bound;
    double value;
};

// The stream's default six significant digits keep the text short: 0.30 becomes "< 0.3" and 5000
// becomes ">= 5000".
std::string wantedText(Limit l) {
    std::ostringstream o;
    o << (l.bound == Bound::atMost ? "<= " : l.bound == Bound::below ? "< " : ">= ") << l.value;
    return o.str();
}

Goal judged(std::string figure, std::optional<double> value, Limit l, std::string whyNone = "") {
    Goal g{std::move(figure), value, wantedText(l), false, ""};
    // No value counts as not met: met keeps its false from the initialiser and the gap gives the
    // reason, as in "not measured: no play-through".
    if (!value) {
        g.gap = "not measured" + (whyNone.empty() ? "" : ": " + whyNone);
        return g;
    }
    const double v = *value;
    g.met = l.bound == Bound::atMost  ? v <= l.value
            : l.bound == Bound::below ? v < l.value
                                      : v >= l.value;
    if (!g.met) {
        char text[64];
        // Turned round for a lower bound so that a miss comes out positive: 4200 against at least
        // 5000 reads "short by 800", 2.9 against at most 2.4 reads "over by 0.5".
        const double off = l.bound == Bound::atLeast ? l.value - v : v - l.value;
        std::snprintf(text, sizeof text, "%s by %.3g", l.bound == Bound::atLeast ? "short" : "over",
                      off);
        g.gap = text;
    }
    return g;
}

// The worst row of the table for one figure, named by its scene.
template <class Get>
Goal worstRow(const Figures& f, const std::string& figure, Get get, Limit l) {
    const SceneRow* worst = nullptr;
    for (const SceneRow& r : f.rows) {
        // The highest value counts as the worst, so this suits upper limits only. Missing rows
        // hold no measurement and are passed over; on a tie the earlier row stays.
        if (!r.missing && (!worst || get(r) > get(*worst))) worst = &r;
    }
    if (!worst) return judged(figure, std::nullopt, l, "no scene measured");
    Goal g = judged(figure + " (worst: " + worst->name + ")", get(*worst), l);
    return g;
}

}  // namespace

std::vector<Goal> goalsOf(const Figures& f) {
    std::vector<Goal> goals;
    const LowestOfRuns& low = f.lowest;
    const bool played = low.runs > 0;
    auto fromPlay = [&](double v) { return played ? std::optional<double>(v) : std::nullopt; };
    // Every frame well inside a 60 Hz refresh on a modest machine (two
    // cores of this one): the longest at most 15% of it, 2.5 ms.
    Goal longest = judged("playThrough.lowestOfRuns.maxMs", fromPlay(low.frameMs.max),
                          {Bound::atMost, 0.15 * kRefreshMs}, "no play-through");
    // The limit is meant for two cores, so on another count the goal is unmet however short the
    // frame was. The measured value stays in the goal; just the verdict and the gap are replaced.
    if (played && f.cores != 2) {
        longest.met = false;
        longest.gap =
            "measured on " + std::to_string(f.cores) + " cores, the goal is for 2 (taskset -c 0,1)";
    }
    goals.push_back(longest);
    goals.push_back(judged("playThrough.lowestOfRuns.framesOver16ms", fromPlay(low.framesOver16ms),
                           {Bound::atMost, 0}, "no play-through"));
    goals.push_back(judged("playThrough.copiesMadeAgain",
                           fromPlay(static_cast<double>(f.play.copies.again)), {Bound::atMost, 0},
                           "no play-through"));

    const WindowFigures& w = f.window;
    const std::string why = w.measured ? "" : w.whyNot;
    // Home has a looser limit than the activity scenes; a scene that is neither gets no goal.
    for (const auto& [scene, cpu] : w.restCpu) {
        if (scene == "Home")
            goals.push_back(judged("window.restCpu.Home", cpu, {Bound::below, 0.30}));
        else if (activityOf(scene))
            goals.push_back(judged("window.restCpu." + scene, cpu, {Bound::below, 0.05}));
    }
    // With no scene measured at rest the loop adds nothing, so one entry without a value keeps the
    // figure in the list.
    if (w.restCpu.empty())
        goals.push_back(judged("window.restCpu", std::nullopt, {Bound::below, 0.05}, why));
    goals.push_back(judged("window.startupMs", w.startupMs, {Bound::below, 200}, why));
    goals.push_back(judged("window.residentMb", w.residentMb, {Bound::below, 100},
                           w.measured ? w.residentNote : why));

    if (!f.rows.empty()) {
        goals.push_back(worstRow(f, "scenes.overdraw", [](const SceneRow& r) { return r.overdraw; },
                                 {Bound::atMost, 2.4}));
        goals.push_back(worstRow(f, "scenes.floorRatio",
                                 [](const SceneRow& r) { return r.floorRatio; },
                                 {Bound::atMost, 6}));
        const PictureBytes& b = f.wholeGame;
        // untrimmed is the divisor, so zero gives a goal without a value instead of a division by
        // zero.
        goals.push_back(judged("wholeGameTextures.share",
                               b.untrimmed
                                   ? std::optional<double>(double(b.held) / double(b.untrimmed))
                                   : std::nullopt,
                               {Bound::atMost, 0.10}, "no scene measured"));
    }
    if (played) goals.push_back(judged("headlessSpeed", f.headlessSpeed, {Bound::atLeast, 5000}));
    return goals;
}

void printGoals(const std::vector<Goal>& goals) {
    std::printf("\ngoals\n");
    for (const Goal& g : goals) {
        char value[32] = "-";
        if (g.value) std::snprintf(value, sizeof value, "%.3f", *g.value);
        std::printf("  %-48s %10s  %-7s %s\n", g.figure.c_str(), value, g.wanted.c_str(),
                    g.met ? "met" : g.gap.c_str());
    }
}

std::string goalsJson(const std::vector<Goal>& goals) {
    std::ostringstream o;
    o.precision(6);
    o << "[";
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const Goal& g = goals[i];
        o << (i ? ",\n" : "\n") << "{\"figure\":\"" << g.figure << "\",\"value\":";
        if (g.value)
            o << *g.value;
        else
            o << "null";
        o << ",\"goal\":\"" << g.wanted << "\",\"met\":" << (g.met ? "true" : "false");
        if (!g.met) {
            std::string gap;
            // The gap can hold free text such as whyNot, so a quote or backslash gets a backslash
            // in front and cannot end the JSON string early.
            for (char c : g.gap) {
                if (c == '"' || c == '\\') gap += '\\';
                gap += c;
            }
            o << ",\"gap\":\"" << gap << "\"";
        }
        o << "}";
    }
    return o.str() + "]";
}

}  // namespace bench
