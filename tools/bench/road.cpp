// The play-through: one customer's road from the splash to the final scene,
// drawn frame by frame (or headless, for the simulation speed).

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "game/kit/scene_frame.h"
#include "game/kit/scene_map.h"
#include "measure.h"
#include "walk.h"

namespace bench {

namespace {

// The road of one customer: home, the selection, his four scenes, the final
// picture. Every frame is a whole frame of the game: input, step, drawing.
class Road {
public:
    Road(Session& s, bool draw, bool paced) : s_(s), draw_(draw), paced_(paced) {}

    // Runs the whole road through walkRoad, which calls back into this object for each frame and
    // input, then copies what was gathered into `out`. The frame times are still in seconds here,
    // in frameMs and the hand-overs too; measurePlayThrough converts them. firstPicturesMs and
    // betweenMaxMs are already in milliseconds.
    void walk(PlayThrough& out) {
        auto& e = s_.eng();
        const double simulatedStart = e.time();
        RoadSteps steps;
        steps.started = [&] {
            if (!draw_) return;
            const double start = now();
            e.core().preparePictures(s_.target().renderer());
            out.firstPicturesMs = ms(now() - start);
        };
        steps.frame = [this] { frame(); };
        steps.input = [this](const std::function<void()>& fn) { input(fn); };
        steps.celebrations = [this] { return celebrations_; };
        startFrames_ = 1;
        out.road = walkRoad(s_, benchCustomer(), steps, out.notes);
        out.simulatedSeconds = e.time() - simulatedStart;
        out.frames = static_cast<int>(frameTimes_.size());
        if (draw_) out.copies = s_.target().renderer().copies();
        out.betweenMaxMs = ms(betweenMax_);
        out.betweenMaxAfter = betweenMaxAfter_;
        out.frameMs = spreadOf(frameTimes_);
        out.frameTimesMs = frameTimes_;
        out.shownPerFrame = shown_;
        for (auto& [index, to] : handOverFrames_) {
            // Frame 0 is left out, so a scene record noted there is not reported as a hand-over.
            // The ratio is set to 0 here and filled in once the median is known in milliseconds.
            if (index >= startFrames_)
                out.handOvers.push_back({to, frameTimes_[index], 0, draw_ ? shown_[index] : ""});
        }
        // Sorts frame numbers instead of the times themselves, so each slow frame keeps its place
        // on the road and can be matched with its text in shown_.
        std::vector<std::size_t> order(frameTimes_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return frameTimes_[a] > frameTimes_[b]; });
        // The slowest frames (the hundredth that sets the 99th percentile),
        // with what was on the screen.
        const std::size_t slowest = std::max<std::size_t>(kSlowest, order.size() / 100);
        // At least twelve frames are listed, or a hundredth if that is more: 500 frames give 12,
        // 2000 give 20. Without drawing shown_ is empty, so nothing is listed.
        for (std::size_t i = 0; i < std::min(order.size(), slowest) && draw_; ++i)
            out.slowest.push_back({order[i], frameTimes_[order[i]], shown_[order[i]]});
    }

private:
    void input(const std::function<void()>& fn) {
        const double start = now();
        fn();
        // Input time is held back and added to the next frame, because the player waits for both
        // together. Several inputs before one frame add up.
        pendingInput_ += now() - start;
        noteHandOver();
    }

    void frame() {
        const double start = now();
        s_.step();
        noteHandOver();
        const double stepped = now();
        if (draw_) s_.draw();
        const double end = now();
        // This frame's step and draw plus the input since the last frame. The text built below and
        // the picture preparation come after `end` and do not count.
        frameTimes_.push_back(end - start + pendingInput_);
        if (draw_) {  // what the slowest frames showed (the headless speed counts no such work)
            char split[96];
            std::snprintf(split, sizeof split, " (input %.2f, step %.2f, draw %.2f ms)",
                          ms(pendingInput_), ms(stepped - start), ms(end - stepped));
            shown_.push_back(onScreen() + split);
        }
        pendingInput_ = 0;
        // Preparing pictures ahead is work between frames, so it is timed apart. Only the longest
        // such gap is kept, with the number of the frame it followed.
        if (draw_) {
            s_.eng().core().prepareAhead(s_.target().renderer());
            const double between = now() - end;
            if (between > betweenMax_) {
                betweenMax_ = between;
                betweenMaxAfter_ = frameTimes_.size() - 1;
            }
        }
        // A hand-over may be noted during input or step, before its frame has a number. Now that
        // the time is stored, the placeholder is replaced by the index of that time.
        for (auto& [index, to] : handOverFrames_) {
            if (index == kThisFrame) index = frameTimes_.size() - 1;
        }
        if (paced_) {
            // Measured from the start of the frame, so work and sleep together fill 1/60 s: after
            // 4 ms of work it sleeps about 12.7 ms. A late frame does not sleep, and the next one
            // does not make up for it.
            const double rest = start + 1.0 / 60.0 - now();
            if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }

    // A scene record since the last look marks the frame being made now; a
    // celebrated stage lets a script's rubbing stop.
    void noteHandOver() {
        // seen_ remembers how far the event list has been read, so each event is handled once
        // although this runs after every input and every step. It relies on the list only growing
        // during the walk.
        const auto& events = s_.eng().events();
        for (; seen_ < events.size(); ++seen_) {
            const engine::CoreEvent& e = events[seen_];
            if (e.type == "scene") handOverFrames_.push_back({kThisFrame, e.name});
            celebrations_ += isCelebration(e) ? 1 : 0;
        }
    }

    std::string onScreen() const {
        const auto& d = s_.eng().director();
        std::string what = d.runningScene() ? d.runningScene()->name : std::string("-");
        return d.isFading() ? "fading to " + what : what;
    }

    // The largest size_t, which no real frame index reaches.
    static constexpr std::size_t kThisFrame = static_cast<std::size_t>(-1);
    static constexpr std::size_t kSlowest = 12;
    std::size_t startFrames_ = 0;
    std::vector<std::string> shown_;
    Session& s_;
    bool draw_;
    bool paced_;
    double pendingInput_ = 0;
    double betweenMax_ = 0;
    std::size_t betweenMaxAfter_ = 0;
    std::size_t seen_ = 0;
    // walkRoad reads this running count through steps.celebrations.
    std::size_t celebrations_ = 0;
    std::vector<double> frameTimes_;
    std::vector<std::pair<std::size_t, std::string>> handOverFrames_;
};

}  // namespace

// Plays each activity scene's finishing script on a session of its own, so no scene starts from
// what another left behind. A scene counts as finished when the running scene's first child is a
// PlayScene whose next button is visible; a first child of another type prints "NOT finished".
void checkScripts(const std::string& assetsDir) {
    for (const std::string& name : game::sceneNames()) {
        if (!activityOf(name)) continue;
        Session s(assetsDir);
        storeCustomerFor(s, name);
        s.handOver(game::createSceneNamed(name));
        const Script script = finishingScript(activityOf(name));
        s.playHeadless(script);
        engine::Scene* running = s.eng().director().runningScene();
        auto* layer = dynamic_cast<game::PlayScene*>(running->children().front().get());
        const bool done = layer && layer->nextButton && layer->nextButton->isVisible();
        std::printf("%-7s %s (%zu stages celebrated)\n", name.c_str(),
                    done ? "finished" : "NOT finished", celebrationsIn(s.eng().events()));
    }
}

PlayThrough measurePlayThrough(const std::string& assetsDir, bool paced) {
    Session s(assetsDir);
    PlayThrough out;
    Road(s, true, paced).walk(out);
    // Converts in place, so each field must pass through exactly once. The hand-over ratios come
    // after the median's conversion, so both sides are in milliseconds.
    auto toMs = [](double& v) { v = ms(v); };
    toMs(out.frameMs.median);
    toMs(out.frameMs.p99);
    toMs(out.frameMs.max);
    for (SlowFrame& f : out.slowest) toMs(f.ms);
    for (double& t : out.frameTimesMs) toMs(t);
    for (HandOverFrame& h : out.handOvers) {
        toMs(h.ms);
        h.ratio = out.frameMs.median > 0 ? h.ms / out.frameMs.median : 0;
    }
    if (out.frameMs.median > 0) {
        out.p99Ratio = out.frameMs.p99 / out.frameMs.median;
        out.maxRatio = out.frameMs.max / out.frameMs.median;
    }
    return out;
}

// Takes each frame's lowest time over all runs: 3.1, 2.4 and 2.9 ms for the same frame count as
// 2.4. A delay that hits a frame in one run drops out, while a cost that comes back every time
// stays. `first` counts as run one, so `runs` of 1 or less plays nothing more.
LowestOfRuns lowestOfRuns(const std::string& assetsDir, bool paced, int runs,
                          const PlayThrough& first) {
    LowestOfRuns out;
    std::vector<double> lowest = first.frameTimesMs;
    out.runs = 1;
    for (; out.runs < runs; ++out.runs) {
        const PlayThrough again = measurePlayThrough(assetsDir, paced);
        // Frames are compared by index, which means something only if every run has the same
        // number of them; otherwise the minimum would mix different moments.
        if (again.frameTimesMs.size() != lowest.size())
            throw std::runtime_error("the play-through took another road on a later run");
        for (std::size_t i = 0; i < lowest.size(); ++i)
            lowest[i] = std::min(lowest[i], again.frameTimesMs[i]);
    }
    out.frameMs = spreadOf(lowest);
    if (out.frameMs.median > 0) {
        out.p99Ratio = out.frameMs.p99 / out.frameMs.median;
        out.maxRatio = out.frameMs.max / out.frameMs.median;
    }
    out.framesOver16ms = static_cast<int>(
        std::count_if(lowest.begin(), lowest.end(), [](double t) { return t > kRefreshMs; }));
    std::vector<std::size_t> order(lowest.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lowest[a] > lowest[b]; });
    order.resize(std::min(order.size(), std::max<std::size_t>(12, order.size() / 100)));
    // The text comes from the first run, so the input, step and draw times inside it are that
    // run's and need not add up to the lowest time beside it.
    for (std::size_t i : order)
        out.slowest.push_back(
            {i, lowest[i], i < first.shownPerFrame.size() ? first.shownPerFrame[i] : ""});
    const auto slowest = std::max_element(lowest.begin(), lowest.end());
    if (slowest != lowest.end()) {
        out.slowestFrame = static_cast<std::size_t>(slowest - lowest.begin());
        if (out.slowestFrame < first.shownPerFrame.size())
            out.slowestShown = first.shownPerFrame[out.slowestFrame];
    }
    return out;
}

// Only the walk is timed; setting up each session stays outside. Both sums run over all roads
// before the division, so 60 simulated seconds in 0.012 s of wall time give 5000. With no roads
// the result and `simulated` are 0.
double measureHeadless(const std::string& assetsDir, int roads, double& simulated) {
    simulated = 0;
    double wall = 0;
    for (int i = 0; i < roads; ++i) {
        Session s(assetsDir);
        PlayThrough ignored;
        const double start = now();
        Road(s, false, false).walk(ignored);
        wall += now() - start;
        simulated += ignored.simulatedSeconds;
    }
    return wall > 0 ? simulated / wall : 0;
}

}  // namespace bench
