/*
 * Builds the folder of data parts and its parts.json index from a plan. The parts are taken in the
 * plan's order: each file is found, read whole and either appended to its part's data or, when the
 * same bytes are already stored where they can be relied on, recorded as a link. The map from
 * bytes to their first place is shared by all parts, so the order of the plan decides which part
 * stores a file and which ones link to it. The index is written last, after every part it names.
 */
#include "tools/web_data/pack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <stdexcept>

namespace web_data {
namespace {

namespace fs = std::filesystem;

// Binary mode matters: offsets, sizes and the search for identical files all rest on the exact
// bytes.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Written beside the target and renamed over it: a build stopped midway
// leaves no half file that looks finished.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::path part = path;
    part += ".part";
    {
        // The stream lives in a block of its own so that it is flushed and closed before the
        // rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + part.string());
    }
    fs::rename(part, path);
}

fs::path findFile(const std::vector<std::string>& from, const std::string& name) {
    for (const std::string& dir : from) {
        const fs::path path = fs::path(dir) / name;
        if (fs::is_regular_file(path)) return path;
    }
    throw std::runtime_error("no folder holds " + name);
}

// File names are the game's own (letters, digits, '_', '.'), but a name is
// quoted as JSON wants all the same.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped rather than escaped, since JSON does not allow them bare
        // in a string.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// Whether every scene that waits for part `a` waits for part `b` too.
bool alwaysWith(const Plan& plan, const std::string& a, const std::string& b) {
    // The relation runs one way. If scene x needs a and b while scene y needs only b, then a is
    // always with b, but b is not always with a, because y would wait for b alone.
    for (const auto& [scene, parts] : plan.needs) {
        const bool needsA = std::find(parts.begin(), parts.end(), a) != parts.end();
        const bool needsB = std::find(parts.begin(), parts.end(), b) != parts.end();
        if (needsA && !needsB) return false;
    }
    return true;
}

// Where some bytes were first stored. The part decides whether a later file may link to them; the
// link itself carries only the name.
struct Kept {
    std::string name;
    std::string part;
};

std::string listJson(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + jsonString(names[i]);
    return out + "]";
}

std::string needsJson(const Plan& plan) {
    std::string out = "{";
    for (const auto& [scene, parts] : plan.needs) {
        // Anything longer than the opening brace means an entry has been written, so a comma is
        // due.
        if (out.size() > 1) out += ",";
        out += jsonString(scene) + ":" + listJson(parts);
    }
    return out + "}";
}

std::string showsJson(const Plan& plan) {
    std::string out = "{";
    for (const auto& [what, file] : plan.shows)
        out += (out.size() > 1 ? "," : "") + jsonString(what) + ":" + jsonString(file);
    return out + "}";
}

}  // namespace

void pack(const Plan& plan, const std::vector<std::string>& from, const std::string& outDir,
          std::ostream& report) {
    // The folder is the pack's own: what an earlier pack wrote goes.
    fs::remove_all(outDir);
    fs::create_directories(outDir);
    std::map<std::string, Kept> byBytes;  // a file's bytes -> where they were first kept
    std::string parts;
    std::size_t total = 0;
    report << std::left << std::setw(14) << "part" << std::right << std::setw(7) << "files"
           << std::setw(12) << "bytes"
           << "  kept once\n";
    for (const Part& part : plan.parts) {
        std::string data;
        std::string files;
        std::string links;
        for (const std::string& name : part.files) {
            const std::string bytes = readFile(findFile(from, name));
            const auto same = byBytes.find(bytes);
            // A link needs its target loaded whenever this part is. That holds for a duplicate
            // within the same part, and for another part that every scene needing this one waits
            // for; otherwise the bytes are stored again.
            if (same != byBytes.end() && (same->second.part == part.name ||
                                          alwaysWith(plan, part.name, same->second.part))) {
                links += std::string(links.empty() ? "" : ",") + "[" + jsonString(name) + "," +
                         jsonString(same->second.name) + "]";
                continue;
            }
            // If these bytes are already in the map but could not be linked to, emplace changes
            // nothing: later files are still compared with the first place only.
            byBytes.emplace(bytes, Kept{name, part.name});
            // The offset is the data's size before this file is appended, so the order of these
            // two steps matters. Files of 100 and 50 bytes give [name,0,100] and [name,100,50].
            files += std::string(files.empty() ? "" : ",") + "[" + jsonString(name) + "," +
                     std::to_string(data.size()) + "," + std::to_string(bytes.size()) + "]";
            data += bytes;
        }
        // A part made of a single stored file keeps that file's own name. If its one file became a
        // link, the part has no bytes of its own and takes the .data name instead.
        const bool alone = part.files.size() == 1 && links.empty();
        const std::string file = alone ? part.files.front() : "barbershop-" + part.name + ".data";
        writeFile(fs::path(outDir) / file, data);
        total += data.size();
        parts += std::string(parts.empty() ? "" : ",") + "{\"name\":" + jsonString(part.name) +
                 ",\"file\":" + jsonString(file) + ",\"size\":" + std::to_string(data.size()) +
                 ",\"files\":[" + files + "],\"links\":[" + links + "]}";
        // Each link opens exactly one bracket, so counting brackets counts links; this relies on
        // file names holding none.
        const auto linked = static_cast<std::size_t>(std::count(links.begin(), links.end(), '['));
        report << std::left << std::setw(14) << part.name << std::right << std::setw(7)
               << part.files.size() << std::setw(12) << data.size() << "  " << linked << "\n";
    }
    report << std::left << std::setw(14) << "in all" << std::right << std::setw(7) << ""
           << std::setw(12) << total << "\n";
    if (!plan.leftOut.empty()) {
        report << "left out (never opened):";
        for (const std::string& name : plan.leftOut) report << ' ' << name;
        report << "\n";
    }
    // Coming last in a folder that was emptied first, parts.json exists only once all the parts
    // have been written.
    writeFile(fs::path(outDir) / "parts.json",
              "{\"parts\":[" + parts + "],\"needs\":" + needsJson(plan) +
                  ",\"start\":" + listJson(plan.start) + ",\"shows\":" + showsJson(plan) + "}\n");
}

}  // namespace web_data
