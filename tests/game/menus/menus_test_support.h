#pragma once
// Small helpers of the menu scenes' tests.

#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/kit/scene_frame.h"
#include "support/headless_fixture.h"

namespace menus_tests {

using game::layerOf;

// The recorded call of that type and name, first or nullptr.
inline const engine::headless::Event* firstEvent(const engine::headless::HeadlessEngine& eng,
                                                 const std::string& type, const std::string& name) {
    for (const auto& event : eng.events()) {
        if (event.type == type && event.name == name) return &event;
    }
    return nullptr;
}

inline int indexOf(const engine::headless::HeadlessEngine& eng, const std::string& type,
                   const std::string& name) {
    const auto& events = eng.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].type == type && events[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace menus_tests
