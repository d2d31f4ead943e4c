#pragma once
// What a game tells the engine about itself when it starts: the name the
// window and the system show, the size of the area it is designed for
// (design points; the engine fits that area onto any screen, letter-boxed),
// and the picture a window shows in the letter-box bars. The engine has no
// name or size of its own: every backend is given these.

#include <string>

#include "engine/geometry.h"

namespace engine {

struct AppInfo {
    std::string name;
    Vec2 designSize;  // both positive
    // A picture among the assets, stretched to cover the window and shown
    // in the bars beside the design area; empty: black bars. Drawn by a
    // window only (a headless shot is the design area alone).
    std::string backdrop = {};

    // The name as files and folders carry it (its per-user folder, its
    // screenshots): lower case, anything but letters and digits a dash.
    std::string fileStem() const {
        std::string stem;
        for (char c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            const bool upper = c >= 'A' && c <= 'Z';
            stem += plain ? c : upper ? static_cast<char>(c - 'A' + 'a') : '-';
        }
        return stem;
    }
};

}  // namespace engine
