#pragma once
// What the game opens while it plays: the headless game plays each customer's
// whole road from the splash, and then each scene on its own for a while
// (its timed pictures: the home scene's animated badge), and every file of
// the assets folder it opens is noted with the scene that opened it. A scene
// that reads the chosen customer is told apart by him, so the final picture
// of customer 2 is a scene of its own.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace web_data {

// A scene as the player meets it: its name and the chosen customer ("final")
// when it was shown.
struct Visit {
    std::string scene;
    int customer = 0;
    auto operator<=>(const Visit&) const = default;
};

struct Recording {
    std::map<Visit, std::set<std::string>> opened;  // what each visit opened
    std::set<std::string> music;                    // files played as music
    std::vector<std::vector<Visit>> roads;          // each road's visits, in order
    std::vector<std::string> problems;              // files the game could not open
};

// Plays the scripts (each a road from the splash; their shots are skipped)
// and every scene of the game's road alone for `sitSeconds`, with each
// customer where the scene reads him, on the assets in `assetsDir`.
Recording record(const std::string& assetsDir, const std::vector<std::string>& scripts,
                 double sitSeconds);

}  // namespace web_data
