#pragma once
// The monkey's read-only look at the running game: what every recorded call
// and every scene tree must satisfy, whatever the player did, and what the
// run has covered. It never changes the game: it reads the engine's records,
// walks the running scene and watches pictures through weak references.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace monkey {

struct Coverage {
    std::map<std::string, long> visits;    // scenes started, by name
    std::map<std::string, long> finished;  // scenes left forward (by their next button)
    long playThroughs = 0;                 // from the selection through four scenes to the end
    long droppedHandOvers = 0;             // asked for while another hand-over ran
    std::map<std::string, long> hostMessages;
    std::map<std::string, long> otherLogLines;
    std::size_t mostNodes = 0;             // in one running scene
    std::size_t mostActions = 0;           // in one running scene
    std::size_t mostActionsOnOneNode = 0;
    long releasesChecked = 0;              // released scenes whose pictures were watched
};

class Probe {
public:
    explicit Probe(Coverage& coverage);

    // The calls recorded since the last look, in order; `running` is the
    // scene shown once they were made. Returns what is wrong, or "".
    std::string recorded(const std::vector<engine::CoreEvent>& events, const engine::Scene* running,
                         bool fading);
    // The running scene's tree after an event. Returns what is wrong, or "".
    std::string tree(const engine::Scene* running, bool fading);

private:
    std::string sceneAsked(const std::string& name);
    std::string storeWritten(const std::string& key, int value) const;
    std::string logged(const std::string& text);
    void follow(const engine::Scene* running);
    std::string checkReleased(const engine::Scene* running);

    Coverage& coverage_;
    const engine::Scene* current_ = nullptr;  // the instance the asks below belong to
    std::string currentName_;
    int asksOfCurrent_ = 0;
    bool onPlayThrough_ = false;

    // Pictures shown by the sprites of a scene, watched until it is released.
    struct Watched {
        std::string file;
        std::weak_ptr<engine::Texture> texture;
    };
    std::vector<Watched> shownByCurrent_;
    std::vector<Watched> shownByReleased_;
};

}  // namespace monkey
