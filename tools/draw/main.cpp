// barbershop_draw: draws the game's pictures from the text sources.
//
//   barbershop_draw --sources DIR --group NAME --out DIR
//       draws one group and checks it wrote exactly the manifest's pictures
//   barbershop_draw --contact-sheet --sources DIR --assets DIR --out DIR
//       lays every picture on labelled review sheets

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "contact_sheet.h"
#include "groups.h"
#include "manifest.h"

namespace {

namespace fs = std::filesystem;

int usage() {
    std::cerr << "usage: barbershop_draw --sources DIR --group NAME --out DIR\n"
                 "       barbershop_draw --contact-sheet --sources DIR --assets DIR --out DIR\n";
    return 2;
}

// The group must write exactly what the manifest lists for it, no more, no less.
void check(const std::string& group, const std::vector<std::string>& written,
           const fs::path& manifest) {
    std::set<std::string> expected, got(written.begin(), written.end());
    for (const auto& e : draw::readManifest(manifest))
        if (e.group == group) expected.insert(e.name);
    std::string problems;
    for (const auto& name : expected)
        if (!got.count(name)) problems += "\n  not drawn: " + name;
    for (const auto& name : got)
        if (!expected.count(name)) problems += "\n  not in the manifest: " + name;
    if (got.size() != written.size()) problems += "\n  a picture is drawn twice";
    if (!problems.empty()) throw std::runtime_error("group " + group + ":" + problems);
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    bool sheet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet")
            sheet = true;
        else if (arg.rfind("--", 0) == 0 && i + 1 < argc)
            options[arg.substr(2)] = argv[++i];
        else
            return usage();
    }
    try {
        if (!options.count("sources") || !options.count("out")) return usage();
        const fs::path sources = options["sources"], out = options["out"];
        fs::create_directories(out);
        if (sheet) {
            if (!options.count("assets")) return usage();
            draw::makeContactSheets(sources / "manifest.txt", options["assets"], out);
            return 0;
        }
        if (!options.count("group")) return usage();
        const auto written = draw::drawGroup(options["group"], sources, out);
        check(options["group"], written, sources / "manifest.txt");
    } catch (const std::exception& e) {
        std::cerr << "barbershop_draw: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
