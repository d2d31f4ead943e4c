/*
 * Holds a running game to rules that must be true whatever was played, and counts what the run
 * reached. Recorded engine calls enter through recorded(), which sorts them by type, stops at the
 * first problem and otherwise ends in follow(), where the probe turns to the scene now running.
 * The checks of the tree, the live nodes and an activity's state each return a problem as text, or
 * an empty string. The last two lean on what recorded() left behind, the pending release and the
 * count of hand-overs, so a step's calls must be recorded before they run.
 */
#include "tools/monkey/probe.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_graph/draw_order.h"
#include "game/customers/customer.h"
#include "game/kit/scene_map.h"

namespace monkey {
namespace {

// Far beyond what any scene builds or runs: crossing them means something
// is piling up frame after frame.
constexpr std::size_t kRunawayNodes = 5000;
constexpr std::size_t kRunawayActionsOnOneNode = 1000;

// Searching backwards from position 0 can match only at the start, so the rest of a long text is
// not scanned.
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

// Counts the node itself too, so a scene without children gives 1; nodesAlive() needs this, as the
// scene is itself one of the live nodes.
std::size_t treeSize(const engine::Node& node) {
    std::size_t n = 1;
    for (const auto& child : node.children()) n += treeSize(*child);
    return n;
}

}  // namespace

Probe::Probe(Coverage& coverage) : coverage_(coverage) {}

std::string Probe::recorded(const std::vector<engine::CoreEvent>& events,
                            const engine::Scene* running) {
    for (const engine::CoreEvent& e : events) {
        std::string problem;
        if (e.type == "scene") problem = sceneAsked(e.name);
        if (e.type == "store") problem = storeWritten(e.name, e.value);
        if (e.type == "log") problem = logged(e.name);
        if (e.type == "host") ++coverage_.hostMessages[e.name];
        if (!problem.empty()) return problem;
    }
    // Comes after the whole batch, because its hand-overs were asked for by the scene that ran
    // before them. Following first would charge them to the new scene and lose the old one's
    // count.
    follow(running);
    return {};
}

std::string Probe::sceneAsked(const std::string& name) {
    const auto names = game::sceneNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return "a hand-over to \"" + name + "\", which is not a scene of the game";
    ++coverage_.visits[name];
    // With no scene followed yet, as at launch, the ask is charged to nobody and the count stays
    // 0.
    if (current_ && ++asksOfCurrent_ > 1)
        return currentName_ + " handed over twice (now to " + name + ")";
    if (!isPlayScene(currentName_) && currentName_ != "Selection1") return {};
    // Going home abandons the play-through, and the scene left this way is not counted as
    // finished.
    if (name == "Home") {
        onPlayThrough_ = false;
        return {};
    }
    if (isPlayScene(currentName_)) ++coverage_.finished[currentName_];
    if (currentName_ == "Selection1") onPlayThrough_ = true;
    // Clearing the flag makes a play-through count once; Selection1 must be left forward again
    // before Play17 counts anew.
    if (name == "Play17" && onPlayThrough_) {
        ++coverage_.playThroughs;
        onPlayThrough_ = false;
    }
    return {};
}

std::string Probe::storeWritten(const std::string& key, int value) {
    auto outside = [&](int least, int most) {
        return "stored " + key + "=" + std::to_string(value) + ", outside " +
               std::to_string(least) + ".." + std::to_string(most);
    };
    // "final" names a customer of the table, and "id" one of the beards his
    // strip offers.
    if (key == "final") {
        const int customers = static_cast<int>(game::customers().size());
        if (value < 0 || value >= customers) return outside(0, customers - 1);
        // Set only after the range check, so the lookup for "id" can use it as an index. With 3
        // customers, 0 to 2 pass and 3 is reported.
        customer_ = value;
        return {};
    }
    if (key == "id") {
        // Beard ids start at 1, unlike customers: with a count of 5, 1 to 5 pass and 0 fails. The
        // limit follows the customer stored last, so the order of the two stores matters.
        const int most = game::customers()[static_cast<std::size_t>(customer_)]->beards.count;
        return value < 1 || value > most ? outside(1, most) : std::string();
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

// A new running instance starts its own count of hand-overs.
void Probe::follow(const engine::Scene* running) {
    if (running == current_) return;
    // False for the first scene, which replaces nothing and so leaves no release to check.
    releasePending_ = current_ != nullptr;
    current_ = running;
    currentName_ = running ? running->name : std::string();
    asksOfCurrent_ = 0;
}

std::string Probe::nodesAlive(const engine::Scene* running, bool fading) {
    // During a fade the outgoing scene still holds its nodes, so the totals could not match yet.
    if (fading || !running) return {};
    const long alive = engine::Node::liveCount();
    const auto owned = static_cast<long>(treeSize(*running));
    if (alive != owned) {
        return std::to_string(alive) + " nodes are alive but the running " + running->name +
               " holds " + std::to_string(owned);
    }
    // Counted once for each replacement followed, at the first matching count after its fade;
    // later frames find the flag cleared.
    if (releasePending_) ++coverage_.releasesChecked;
    releasePending_ = false;
    return {};
}

std::string Probe::tree(const engine::Scene* running) {
    if (!running) return "no scene is running";
    std::size_t nodes = 0, actions = 0;
    for (const engine::Node* n : engine::nodesInDrawOrder(*running)) {
        ++nodes;
        const std::size_t own = n->actionCount();
        actions += own;
        // Noted before the checks below, so the figures include a node that then fails them. On a
        // tie the node found first stays the busiest.
        if (own > coverage_.mostActionsOnOneNode) {
            coverage_.mostActionsOnOneNode = own;
            coverage_.busiestNode = running->name + ": " + describe(*n);
        }
        if (!finite(*n))
            return "a " + describe(*n) + " has a position, scale or turn that is not finite";
        // The limit itself is allowed: 1000 actions pass, 1001 fail.
        if (own > kRunawayActionsOnOneNode)
            return "a " + describe(*n) + " runs " + std::to_string(own) + " actions";
    }
    coverage_.mostNodes = std::max(coverage_.mostNodes, nodes);
    coverage_.mostActions = std::max(coverage_.mostActions, actions);
    if (nodes > kRunawayNodes) return running->name + " holds " + std::to_string(nodes) + " nodes";
    return {};
}

std::string Probe::activity(const std::string& scene, const game::ActivityState& state) {
    ++coverage_.activityLooks;
    const auto& tools = state.toolsInHand;
    if (tools.size() > 1)
        return scene + " has the " + tools[0] + " and the " + tools[1] + " in hand at once";
    // Works one way only: a scene may be busy with empty hands.
    if (!tools.empty() && !state.busy)
        return scene + " has the " + tools[0] + " in hand but is not busy";
    // Counted before the loop below, which must know at a layer's first level whether others share
    // it.
    std::map<const engine::Node*, int> levelsShownBy;
    for (const game::ShownLevel& l : state.levels) ++levelsShownBy[l.layer];
    // A scene that has handed over takes no more input, and the back key
    // stops everything in it at once: a layer fading in then stays where the
    // stop found it while the frozen scene fades out. Nothing is at rest
    // there any more, and the scene is never shown again.
    const bool leaving = asksOfCurrent_ > 0;
    for (const game::ShownLevel& l : state.levels) {
        const std::string what = scene + "'s " + l.what + " level is " + std::to_string(l.level);
        // Comes before the exemptions, so a level still moving, or in a scene being left, must
        // keep the range too.
        if (l.level < 0 || l.level > 255) return what + ", outside 0..255";
        if (!l.atRest || leaving || l.level == l.opacity) continue;
        // A level of 255 at rest on a layer showing 153 fails if the layer is its own. If two
        // levels share the layer, the difference is only counted, since one opacity cannot match
        // two different levels.
        if (levelsShownBy[l.layer] > 1) {
            ++coverage_.sharedLayerDifferences[scene + " " + l.what];
            continue;
        }
        return what + " but its layer shows " + std::to_string(l.opacity);
    }
    return {};
}

}  // namespace monkey
