/*
 * Walks a scene's node tree for its textures and sorts them by whether they are shown, so the
 * shown ones reach the texture cache's decode queue first. decodeAhead fills incoming_, which
 * prepareIncoming drains over later frames; prepareNow does both steps in one call. settle learns
 * which scene follows which and passes the cache the names worth keeping.
 */
#include "engine/pictures/picture_prefetch.h"

#include <algorithm>

namespace engine {

namespace {

// A hidden node hides its whole subtree, whatever its children say.
template <class Visit>
void forEachPicture(const Node& node, bool shown, const Visit& visit) {
    shown = shown && node.isVisible();
    node.forEachPicture([&](const std::shared_ptr<Texture>& t) { visit(t, shown); });
    for (const Node* child : node.sortedChildren()) forEachPicture(*child, shown, visit);
}

}  // namespace

// Only once something draws: a run with no drawing (a replay without shots)
// never needs a picture before it asks for it.
void PicturePrefetch::decodeAhead(const Node& scene) {
    if (!drawing_) return;
    std::vector<std::shared_ptr<Texture>> hidden;
    forEachPicture(scene, true, [&](const std::shared_ptr<Texture>& t, bool shown) {
        if (t->isLoaded()) return;
        if (!shown) {
            hidden.push_back(t);
            return;
        }
        textures_.decodeAhead(t);
        incoming_.push_back(t);
    });
    for (const auto& t : hidden) textures_.decodeAhead(t);
}

bool PicturePrefetch::prepareNow(const Node& scene, Renderer& renderer) {
    std::vector<std::shared_ptr<Texture>> shown;
    std::vector<std::shared_ptr<Texture>> hidden;
    forEachPicture(scene, true, [&](const std::shared_ptr<Texture>& t, bool isShown) {
        if (isShown)
            shown.push_back(t);
        else if (!t->isLoaded())
            hidden.push_back(t);
    });
    // All are queued before the first load() below, so loader threads can decode later pictures
    // while this one is busy with an earlier one.
    for (const auto& t : shown) textures_.decodeAhead(t);
    bool all = true;
    for (const auto& t : shown) {
        // Loader threads are waited for; the frames' own slices are not.
        if (!kLoaderThreads && !t->isDecoded()) {
            all = false;
            continue;
        }
        t->load();
        renderer.prepare(*t);
    }
    for (const auto& t : hidden) textures_.decodeAhead(t);
    return all;
}

// A budget of bytes a frame, so no frame makes them all.
void PicturePrefetch::prepareIncoming(Renderer& renderer) {
    std::size_t budget = kPrepareBytesPerFrame;
    for (auto it = incoming_.begin(); it != incoming_.end() && budget > 0;) {
        // A picture not yet decoded keeps its place for a later frame and doesn't hold up those
        // behind it.
        if (!(*it)->loadIfReady()) {
            ++it;
            continue;
        }
        const std::size_t done = renderer.prepare(**it);
        // The budget is unsigned, so the min stops it wrapping: with 100 bytes left, a 400-byte
        // copy leaves 0 and ends the loop.
        budget -= std::min(budget, done);
        it = incoming_.erase(it);
    }
}

void PicturePrefetch::settle(const Scene& running) {
    const std::string& name = running.name;
    if (!settledScene_.empty() && settledScene_ != name) successors_[settledScene_].insert(name);
    settledScene_ = name;
    std::set<std::string> keep;
    // After arrivals A, B, A, the successors of A are {B}, so what B used when it last settled is
    // kept.
    for (const std::string& next : successors_[name]) {
        const auto& uses = sceneUses_[next];
        keep.insert(uses.begin(), uses.end());
    }
    textures_.dropUnused(keep);
    sceneUses_[name] = textures_.namesInUse();
}

}  // namespace engine
