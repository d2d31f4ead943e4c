#pragma once
// The monkey's read-only look at the running game: what every recorded call
// and every scene tree must satisfy, whatever the player did, and what the
// run has covered. It never changes the game: it reads the engine's records,
// walks the running scene and counts the nodes alive.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/core.h"
#include "engine/scene.h"
#include "game/kit/activity_scene.h"

namespace monkey {

struct Coverage {
    std::map<std::string, long> visits;    // scenes started, by name
    std::map<std::string, long> finished;  // scenes left forward (by their next button)
    long playThroughs = 0;                 // from the selection through four scenes to the end
    long droppedHandOvers = 0;             // asked for while another hand-over ran
    std::map<std::string, long> hostMessages;
    std::map<std::string, long> otherLogLines;
    std::size_t mostNodes = 0;    // in one running scene
    std::size_t mostActions = 0;  // in one running scene
    std::size_t mostActionsOnOneNode = 0;
    std::string busiestNode;   // the node that ran them
    long releasesChecked = 0;  // released scenes seen to take all their nodes
    long activityLooks = 0;    // activity scenes' states checked
    // A layer that several levels share shows only one of them (the game's
    // own rule in one scene): each time another differed, by scene and level.
    std::map<std::string, long> sharedLayerDifferences;
};

class Probe {
public:
    explicit Probe(Coverage& coverage);

    // The calls recorded since the last look, in order; `running` is the
    // scene shown once they were made. Returns what is wrong, or "".
    std::string recorded(const std::vector<engine::CoreEvent>& events,
                         const engine::Scene* running);
    // The running scene's tree after an event. Returns what is wrong, or "".
    std::string tree(const engine::Scene* running);
    // After a frame, once no fade runs, every node alive belongs to the
    // running scene: the scenes before it took all of theirs.
    std::string nodesAlive(const engine::Scene* running, bool fading);
    // An activity scene's own state after an event: at most one tool in
    // hand, and busy while one is; every level within 0..255, and at rest
    // equal to the opacity its layer shows (until the scene hands over:
    // frozen by the back key, a layer may stay half faded in). Returns what
    // is wrong, or "".
    std::string activity(const std::string& scene, const game::ActivityState& state);

private:
    std::string sceneAsked(const std::string& name);
    std::string storeWritten(const std::string& key, int value);
    std::string logged(const std::string& text);
    void follow(const engine::Scene* running);

    Coverage& coverage_;
    const engine::Scene* current_ = nullptr;  // the instance the asks below belong to
    std::string currentName_;
    int asksOfCurrent_ = 0;
    bool onPlayThrough_ = false;
    int customer_ = 0;             // the last "final" stored (the store's default until then)
    bool releasePending_ = false;  // a scene was replaced and may still be fading out
};

}  // namespace monkey
