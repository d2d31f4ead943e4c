#include "tools/web_data/plan.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "game/customers/customer.h"
#include "game/kit/scene_map.h"

namespace web_data {
namespace {

using Units = std::vector<std::string>;

// The part a scene's own files go to: the first scene's, the first part
// (the scene the first leads to with no choice of the player's), a
// customer's four scenes together, or the scene alone.
std::string unitOf(const std::string& scene) {
    const std::string start = game::sceneMap().front().name;
    if (scene == start) return kStartPart;
    if (scene == game::nextSceneOf(start)) return kFirstPart;
    if (const int customer = game::customerOfScene(scene); customer >= 0)
        return "customer" + std::to_string(customer + 1);
    return scene;
}

// Each unit once, where a road first meets it.
Units unitsOf(const std::vector<Visit>& road) {
    Units units;
    for (const Visit& visit : road) {
        const std::string unit = unitOf(visit.scene);
        if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    }
    return units;
}

// The units every road starts with, in their order.
Units commonStart(const std::vector<Units>& roads) {
    Units common = roads.empty() ? Units{} : roads.front();
    for (const Units& road : roads) {
        std::size_t same = 0;
        while (same < common.size() && same < road.size() && common[same] == road[same]) ++same;
        common.resize(same);
    }
    return common;
}

class Planner {
public:
    Planner(const Recording& recording, const std::set<std::string>& firstFiles)
        : recording_(recording), firstFiles_(firstFiles) {
        for (const auto& road : recording.roads) roads_.push_back(unitsOf(road));
        common_ = commonStart(roads_);
    }

    // The earliest part every road that opens `file` agrees on.
    std::string partOf(const std::string& file) const {
        const std::string part = earliestPartOf(file);
        if (firstFiles_.contains(file) && part != kStartPart) return kFirstPart;
        return part;
    }

    std::string earliestPartOf(const std::string& file) const {
        if (recording_.music.contains(file)) return kMusicPart;
        std::set<std::string> earliest;
        for (const auto& road : recording_.roads) {
            for (const Visit& visit : road) {
                if (openedBy(visit, file)) {
                    earliest.insert(unitOf(visit.scene));
                    break;
                }
            }
        }
        // Opened only by scenes no road went through.
        if (earliest.empty()) {
            for (const auto& [visit, files] : recording_.opened)
                if (files.contains(file)) earliest.insert(unitOf(visit.scene));
        }
        return earliest.size() == 1 ? *earliest.begin() : kSharedPart;
    }

    // The roads' common start, the music after the part that follows the
    // one playing it (the scene a child can walk into first comes first),
    // what the customers share, then the rest in the order the roads meet
    // them (each customer at the same step of his road, the final last).
    Units fetchOrder() const {
        Units order = common_;
        Units rest;
        std::map<std::string, std::pair<std::size_t, std::size_t>> firstMet;
        for (std::size_t r = 0; r < roads_.size(); ++r) {
            for (std::size_t i = common_.size(); i < roads_[r].size(); ++i) {
                if (!firstMet.contains(roads_[r][i])) firstMet[roads_[r][i]] = {i, r};
            }
        }
        for (const auto& [unit, at] : firstMet) rest.push_back(unit);
        std::sort(rest.begin(), rest.end(), [&](const std::string& a, const std::string& b) {
            return firstMet.at(a) < firstMet.at(b);
        });
        order.push_back(kSharedPart);
        order.insert(order.end(), rest.begin(), rest.end());
        const auto player = std::find(order.begin(), order.end(), musicPlayedIn());
        const auto after = player == order.end()
                               ? order.end()
                               : player + std::min<std::ptrdiff_t>(2, order.end() - player);
        order.insert(after, kMusicPart);
        return order;
    }

    // Each scene needs the parts on its roads up to its own (and what the
    // customers share once a road has gone past its common start).
    std::map<std::string, std::set<std::string>> needs() const {
        std::map<std::string, std::set<std::string>> needs;
        for (std::size_t r = 0; r < roads_.size(); ++r) {
            const Units& road = roads_[r];
            for (const Visit& visit : recording_.roads[r]) {
                const auto own = std::find(road.begin(), road.end(), unitOf(visit.scene));
                std::set<std::string>& parts = needs[visit.scene];
                parts.insert(road.begin(), own + 1);
                if (static_cast<std::size_t>(own - road.begin()) >= common_.size())
                    parts.insert(kSharedPart);
            }
        }
        return needs;
    }

private:
    bool openedBy(const Visit& visit, const std::string& file) const {
        const auto it = recording_.opened.find(visit);
        return it != recording_.opened.end() && it->second.contains(file);
    }

    std::string musicPlayedIn() const {
        for (const auto& road : recording_.roads)
            for (const Visit& visit : road)
                for (const std::string& music : recording_.music)
                    if (openedBy(visit, music)) return unitOf(visit.scene);
        return kFirstPart;
    }

    const Recording& recording_;
    const std::set<std::string>& firstFiles_;
    std::vector<Units> roads_;
    Units common_;
};

}  // namespace

// A picture file, by its name.
bool isPicture(const std::string& file) {
    return file.ends_with(".png") || file.ends_with(".jpg") || file.ends_with(".jpeg");
}

Plan makePlan(const Recording& recording, const std::set<std::string>& assetFiles,
              const std::set<std::string>& firstFiles, const std::string& backdrop) {
    const Planner planner(recording, firstFiles);
    std::map<std::string, std::vector<std::string>> files;
    std::set<std::string> opened(firstFiles);
    for (const auto& [visit, names] : recording.opened) opened.insert(names.begin(), names.end());
    opened.insert(recording.music.begin(), recording.music.end());
    // Drawn by the window beside the first frame, not opened by a scene.
    if (!backdrop.empty()) opened.insert(backdrop);
    for (const std::string& file : opened) {
        if (!assetFiles.contains(file))
            throw std::runtime_error("the game opened " + file + ", which the assets folder lacks");
        files[file == backdrop ? kStartPart : planner.partOf(file)].push_back(file);
    }

    Plan plan;
    for (const std::string& name : planner.fetchOrder()) {
        if (files[name].empty()) continue;
        plan.parts.push_back({name, files[name]});
    }
    for (const Part& part : plan.parts) {
        if (part.name == kStartPart || part.name == kFirstPart) plan.start.push_back(part.name);
    }
    // The first scene's own picture, when it has one picture alone.
    std::vector<std::string> splash;
    for (const std::string& file : files[kStartPart])
        if (file != backdrop && isPicture(file)) splash.push_back(file);
    if (splash.size() == 1) plan.shows["splash"] = splash.front();
    if (!backdrop.empty()) plan.shows["bars"] = backdrop;
    if (plan.start.empty()) throw std::runtime_error("nothing for the start");
    // Every scene of the game: one no road met waits for everything.
    auto needs = planner.needs();
    for (const std::string& scene : game::sceneNames()) {
        std::vector<std::string>& list = plan.needs[scene];
        for (const Part& part : plan.parts) {
            const bool met = needs.contains(scene);
            if (part.name != kMusicPart && (!met || needs[scene].contains(part.name)))
                list.push_back(part.name);
        }
    }
    for (const std::string& file : assetFiles)
        if (!opened.contains(file)) plan.leftOut.insert(file);
    return plan;
}

std::string planText(const Plan& plan) {
    std::ostringstream out;
    out << "# The web's data: each part in the order it is fetched, what each scene\n"
           "# needs before it is entered, and the files the game never opens.\n";
    for (const Part& part : plan.parts) {
        out << "part " << part.name;
        for (const std::string& file : part.files) out << ' ' << file;
        out << '\n';
    }
    for (const auto& [scene, parts] : plan.needs) {
        out << "needs " << scene;
        for (const std::string& part : parts) out << ' ' << part;
        out << '\n';
    }
    out << "start";
    for (const std::string& part : plan.start) out << ' ' << part;
    out << '\n';
    for (const auto& [what, file] : plan.shows) out << "shows " << what << ' ' << file << '\n';
    out << "left-out";
    for (const std::string& file : plan.leftOut) out << ' ' << file;
    out << '\n';
    return out.str();
}

Plan readPlan(const std::string& text) {
    Plan plan;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, name, word;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "left-out" || kind == "start") {
            while (words >> word) {
                if (kind == "start")
                    plan.start.push_back(word);
                else
                    plan.leftOut.insert(word);
            }
            continue;
        }
        if (!(words >> name)) throw std::runtime_error("a plan line without a name: " + line);
        std::vector<std::string> rest;
        while (words >> word) rest.push_back(word);
        if (kind == "part")
            plan.parts.push_back({name, rest});
        else if (kind == "shows" && rest.size() == 1)
            plan.shows[name] = rest.front();
        else if (kind == "needs")
            plan.needs[name] = rest;
        else
            throw std::runtime_error("not a plan line: " + line);
    }
    return plan;
}

}  // namespace web_data
