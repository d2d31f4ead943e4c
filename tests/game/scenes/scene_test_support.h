#pragma once
// What every activity scene's tests look at: a picture by name, the next
// button, the star burst and the sounds heard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../drawn_rects.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "game/customers/customer.h"
#include "game/kit/scene_map.h"
#include "game/kit/store_keys.h"
#include "support/headless_fixture.h"

namespace scene_tests {

using testing_support::drawnRect;
using testing_support::drawnRects;

class ScenePlayTest : public testing_support::HeadlessTest {
protected:
    // The road's scene of that name, as a player reaches it: with "final"
    // naming its customer, as the selection stored it.
    void openOnTheRoad(const std::string& scene) {
        eng().store().setInt(game::kFinalKey, game::customerOfScene(scene));
        runScene(game::createSceneNamed(scene));
    }
    // The first node showing `picture`; a test that asks for one expects it.
    engine::Node* node(const std::string& picture) const {
        engine::Node* found = findByPicture(picture);
        EXPECT_NE(found, nullptr) << picture;
        return found;
    }
    engine::Node* nextButton() const { return node("c_btn_next.png"); }
    engine::ParticleSystem* stars() const {
        return dynamic_cast<engine::ParticleSystem*>(node("c_star.png"));
    }

    // The effects heard since the start (or the last clearEvents), a looped
    // one as "F looped", with every stop of them all as "stop".
    std::vector<std::string> sounds() {
        std::vector<std::string> heard;
        for (const auto& e : eng().events()) {
            if (e.type == "effect") heard.push_back(e.loop ? e.name + " looped" : e.name);
            if (e.type == "effectsStopped") heard.push_back("stop");
        }
        return heard;
    }
};

}  // namespace scene_tests
