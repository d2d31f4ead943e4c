#include "tools/monkey/probe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/internal/draw_order.h"
#include "engine/sprite.h"
#include "game/kit/scene_map.h"

namespace monkey {
namespace {

// Far beyond what any scene builds or runs: crossing them means something
// is piling up frame after frame.
constexpr std::size_t kRunawayNodes = 5000;
constexpr std::size_t kRunawayActionsOnOneNode = 1000;

struct StoreRange {
    const char* key;
    int least;
    int most;
};
// The two integers the game keeps: the chosen customer and the applied beard.
constexpr StoreRange kStoreRanges[] = {{"final", 0, 3}, {"id", 1, 16}};

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool isPlayScene(const std::string& name) { return startsWith(name, "Play"); }

bool finite(const engine::Node& n) {
    const engine::Vec2 p = n.position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(n.rotation()) &&
           std::isfinite(n.scaleX()) && std::isfinite(n.scaleY());
}

std::string describe(const engine::Node& n) {
    const std::string picture = n.picture();
    return std::string(n.kind()) + (picture.empty() ? "" : " " + picture);
}

// A pressed picture is held by its button and never shown by a sprite, so a
// live button keeps it whatever it shares a name with.
bool pressedPicture(const std::string& file) {
    const std::string suffix = "_p.png";
    return file.size() > suffix.size() &&
           file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Probe::Probe(Coverage& coverage) : coverage_(coverage) {}

std::string Probe::recorded(const std::vector<engine::CoreEvent>& events,
                            const engine::Scene* running, bool fading) {
    for (const engine::CoreEvent& e : events) {
        std::string problem;
        if (e.type == "scene") problem = sceneAsked(e.name);
        if (e.type == "store") problem = storeWritten(e.name, e.value);
        if (e.type == "log") problem = logged(e.name);
        if (e.type == "host") ++coverage_.hostMessages[e.name];
        if (!problem.empty()) return problem;
    }
    follow(running);
    return fading ? std::string() : checkReleased(running);
}

std::string Probe::sceneAsked(const std::string& name) {
    const auto names = game::sceneNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return "a hand-over to \"" + name + "\", which is not a scene of the game";
    ++coverage_.visits[name];
    if (current_ && ++asksOfCurrent_ > 1)
        return currentName_ + " handed over twice (now to " + name + ")";
    if (!isPlayScene(currentName_) && currentName_ != "Selection1") return {};
    if (name == "Home") {
        onPlayThrough_ = false;
        return {};
    }
    if (isPlayScene(currentName_)) ++coverage_.finished[currentName_];
    if (currentName_ == "Selection1") onPlayThrough_ = true;
    if (name == "Play17" && onPlayThrough_) {
        ++coverage_.playThroughs;
        onPlayThrough_ = false;
    }
    return {};
}

std::string Probe::storeWritten(const std::string& key, int value) const {
    for (const StoreRange& r : kStoreRanges) {
        if (key != r.key) continue;
        if (value >= r.least && value <= r.most) return {};
        return "stored " + key + "=" + std::to_string(value) + ", outside " +
               std::to_string(r.least) + ".." + std::to_string(r.most);
    }
    return "stored the unknown key \"" + key + "\"";
}

std::string Probe::logged(const std::string& text) {
    // Every file the game names exists in a complete asset set.
    if (startsWith(text, "cannot ")) return "the game logged \"" + text + "\"";
    if (startsWith(text, "replace with ")) {
        ++coverage_.droppedHandOvers;
    } else if (!startsWith(text, "private >> ")) {
        ++coverage_.otherLogLines[text];
    }
    return {};
}

// A new running instance starts its own count of hand-overs; the pictures
// of the one before are watched until the engine has released it.
void Probe::follow(const engine::Scene* running) {
    if (running == current_) return;
    if (current_) {
        shownByReleased_.insert(shownByReleased_.end(), shownByCurrent_.begin(),
                                shownByCurrent_.end());
    }
    shownByCurrent_.clear();
    current_ = running;
    currentName_ = running ? running->name : std::string();
    asksOfCurrent_ = 0;
}

// Once no fade runs, a released scene's sprites are gone: a picture that
// only it showed is held by the texture cache alone.
std::string Probe::checkReleased(const engine::Scene* running) {
    if (shownByReleased_.empty()) return {};
    std::set<std::string> stillShown;
    if (running) {
        for (const engine::Node* n : engine::nodesInDrawOrder(*running))
            stillShown.insert(n->picture());
    }
    for (const Watched& w : shownByReleased_) {
        if (stillShown.count(w.file) || pressedPicture(w.file)) continue;
        const long holders = w.texture.use_count();
        if (holders > 1) {
            return "after a scene was released its picture " + w.file + " is still held " +
                   std::to_string(holders - 1) + " time(s) besides the cache";
        }
    }
    shownByReleased_.clear();
    ++coverage_.releasesChecked;
    return {};
}

std::string Probe::tree(const engine::Scene* running, bool fading) {
    if (!running) return "no scene is running";
    follow(running);
    std::size_t nodes = 0, actions = 0;
    for (const engine::Node* n : engine::nodesInDrawOrder(*running)) {
        ++nodes;
        const std::size_t own = n->actionCount();
        actions += own;
        coverage_.mostActionsOnOneNode = std::max(coverage_.mostActionsOnOneNode, own);
        if (!finite(*n)) return "a " + describe(*n) + " has a position, scale or turn that is not finite";
        if (own > kRunawayActionsOnOneNode)
            return "a " + describe(*n) + " runs " + std::to_string(own) + " actions";
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(n); sprite && sprite->texture()) {
            const bool known = std::any_of(shownByCurrent_.begin(), shownByCurrent_.end(),
                                           [&](const Watched& w) { return w.file == sprite->picture(); });
            if (!known) shownByCurrent_.push_back({sprite->picture(), sprite->texture()});
        }
    }
    coverage_.mostNodes = std::max(coverage_.mostNodes, nodes);
    coverage_.mostActions = std::max(coverage_.mostActions, actions);
    if (nodes > kRunawayNodes) return running->name + " holds " + std::to_string(nodes) + " nodes";
    return fading ? std::string() : checkReleased(running);
}

}  // namespace monkey
