#pragma once
// The web's data in parts, from what the game opened (record.h) and from
// the game's own road: what the first scene shows (the splash picture, which
// the page shows while the program loads) and a first part with what the
// scene it leads to by itself needs (the home scene), which the start waits
// for; then one part for each scene or customer a child meets on his road,
// in that order; a part of what several customers share, fetched before
// any of them; and the music apart, which no scene waits for. Each file goes
// to the earliest part every road that opens it agrees on. A scene needs
// every part on its way from the start, on every road it is on (the final
// picture shows whichever customer was chosen, so it needs them all).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/web_data/record.h"

namespace web_data {

struct Part {
    std::string name;
    std::vector<std::string> files;  // sorted
};

struct Plan {
    std::vector<Part> parts;  // in the order they are fetched; the first is needed to start
    std::map<std::string, std::vector<std::string>> needs;  // scene -> parts, in fetch order
    std::set<std::string> leftOut;   // files of the assets folder the game never opened
    std::vector<std::string> start;  // the parts the program's start waits for
    // Pictures of the start part the page shows while the program loads:
    // "splash" (what the first scene shows) and "bars" (the backdrop the
    // window draws beside the game).
    std::map<std::string, std::string> shows;
};

inline constexpr const char* kStartPart = "start";
inline constexpr const char* kFirstPart = "first";
inline constexpr const char* kSharedPart = "shared";
inline constexpr const char* kMusicPart = "music";

// `assetFiles`: every file of the assets folder. `firstFiles`: files the
// start needs whatever the recording says (the picture a waiting hand-over
// shows, the files every run loads): each goes to the first part unless the
// first scene opens it itself. `backdrop`: what the window draws in the bars
// (empty for none), which comes with the first scene's own files.
Plan makePlan(const Recording& recording, const std::set<std::string>& assetFiles,
              const std::set<std::string>& firstFiles, const std::string& backdrop = {});

// The plan as text: "part NAME FILE...", "needs SCENE PART...", "start PART...",
// "shows WHAT FILE", "left-out FILE...".
std::string planText(const Plan& plan);
Plan readPlan(const std::string& text);

}  // namespace web_data
