// barbershop_web_parts: the web's data in parts, each fetched when the
// player is about to need it.
//
//   barbershop_web_parts plan --assets DIR --out PLAN SCRIPT...
//       plays each SCRIPT (a customer's whole road; a folder stands for its
//       *.script files) and every scene alone on the headless game, and
//       writes which part each file goes to and what each scene needs (see
//       plan.h)
//   barbershop_web_parts pack --plan PLAN --out DIR --from DIR [--from DIR]...
//       writes the parts and parts.json into DIR (see pack.h), each file
//       taken from the first --from folder that has it

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/kit/hand_over.h"
#include "game/kit/scene_map.h"
#include "game/shell/game_application.h"
#include "game/shell/required_assets.h"
#include "tools/web_data/pack.h"
#include "tools/web_data/plan.h"
#include "tools/web_data/record.h"

namespace {

namespace fs = std::filesystem;

// Long enough for every timed picture a scene swaps in (the home scene's
// badge goes round in 2.7 s).
constexpr double kSitSeconds = 10;

int usage() {
    std::cerr
        << "usage: barbershop_web_parts plan --assets DIR --out PLAN SCRIPT...\n"
           "       barbershop_web_parts pack --plan PLAN --out DIR --from DIR [--from DIR]...\n";
    return 2;
}

struct Arguments {
    std::map<std::string, std::string> options;
    std::vector<std::string> from;
    std::vector<std::string> rest;
};

bool parse(int argc, char** argv, Arguments& out) {
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            out.rest.push_back(arg);
        } else if (i + 1 >= argc) {
            return false;
        } else if (arg == "--from") {
            out.from.push_back(argv[++i]);
        } else {
            out.options[arg.substr(2)] = argv[++i];
        }
    }
    return true;
}

std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.insert(entry.path().filename().string());
    return files;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The scripts named, a folder's *.script files in the order of their names.
std::vector<std::string> scripts(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (!fs::is_directory(name)) {
            out.push_back(name);
            continue;
        }
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(name))
            if (entry.path().extension() == ".script") found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    if (out.empty()) throw std::runtime_error("no scripts to play");
    return out;
}

int plan(Arguments& args) {
    if (!args.options.count("assets") || !args.options.count("out") || args.rest.empty())
        return usage();
    const web_data::Recording recording =
        web_data::record(args.options["assets"], scripts(args.rest), kSitSeconds);
    if (!recording.problems.empty()) {
        for (const std::string& problem : recording.problems) std::cerr << problem << "\n";
        throw std::runtime_error("the game could not open all of its files");
    }
    std::set<std::string> first(game::assetsEveryRunNeeds().begin(),
                                game::assetsEveryRunNeeds().end());
    first.insert(game::kWaitSignPicture);
    const web_data::Plan plan = web_data::makePlan(recording, filesIn(args.options["assets"]),
                                                   first, game::appInfo().backdrop);
    writeText(args.options["out"], web_data::planText(plan));
    return 0;
}

int pack(Arguments& args) {
    if (!args.options.count("plan") || !args.options.count("out") || args.from.empty())
        return usage();
    std::ifstream in(args.options["plan"]);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + args.options["plan"]);
    web_data::pack(web_data::readPlan(text.str()), args.from, args.options["out"], std::cout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    Arguments args;
    if (!parse(argc, argv, args)) return usage();
    try {
        if (mode == "plan") return plan(args);
        if (mode == "pack") return pack(args);
    } catch (const std::exception& e) {
        std::cerr << "barbershop_web_parts: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
