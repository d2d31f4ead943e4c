/*
 * Turns the page's packed URL parameters into a CommandLine. splitParameters cuts the text into
 * key and value pairs; optionsFromUrl then rewrites each pair as command-line words, parses them
 * alone and merges the result into the options gathered so far.
 */
#include "host/web/url_options.h"

#include <cstdio>
#include <cstdlib>

namespace host::web {
namespace {

// The command-line words one parameter stands for; empty when unknown.
std::vector<std::string> argumentsFor(const UrlParameter& p, const std::string& tracePath) {
    if (p.key == "scene") return {"--scene", p.value};
    if (p.key == "set") return {"--set", p.value};
    // The parameter's own value is ignored; the trace goes to the path the caller gave.
    if (p.key == "trace") return {"--trace", tracePath};
    return {};
}

std::string shown(const UrlParameter& p) {
    return "'" + p.key + (p.value.empty() ? "" : "=" + p.value) + "'";
}

// A report as the console can show it whole: a control character (a NUL
// would cut the line short) as \xNN.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        // Room for the backslash, the x, two hex digits and the closing NUL: byte 10 becomes \x0a.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
    }
    return out;
}

}  // namespace

CommandLine optionsFromUrl(const std::vector<UrlParameter>& parameters,
                           const std::vector<std::string>& sceneNames, const std::string& tracePath,
                           const std::function<void(const std::string&)>& report) {
    CommandLine options;
    for (const UrlParameter& p : parameters) {
        const std::vector<std::string> args = argumentsFor(p, tracePath);
        if (args.empty()) {
            report(printable("ignoring the URL parameter " + shown(p) +
                             ": unknown (the game knows scene=NAME, set=KEY=VALUE and trace)"));
            continue;
        }
        CommandLineResult parsed = parseCommandLine(args, sceneNames);
        if (!parsed.ok()) {
            report(printable("ignoring the URL parameter " + shown(p) + ": " + parsed.error));
            continue;
        }
        const CommandLine& one = parsed.options;
        // A later scene replaces an earlier one, while settings add up in the order of the URL.
        if (!one.scene.empty()) options.scene = one.scene;
        if (!one.tracePath.empty()) options.tracePath = one.tracePath;
        options.settings.insert(options.settings.end(), one.settings.begin(), one.settings.end());
    }
    return options;
}

std::vector<UrlParameter> splitParameters(const std::string& packed) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    // For "5:trace0:" the first pass takes "trace" and moves to 7; the second reads length 0,
    // takes an empty piece and ends at 9.
    while (at < packed.size()) {
        const std::size_t colon = packed.find(':', at);
        if (colon == std::string::npos) break;
        const std::size_t length = std::strtoul(packed.c_str() + at, nullptr, 10);
        // A length that runs past the end stops the reading; the pieces before it are kept.
        if (colon + 1 + length > packed.size()) break;
        pieces.push_back(packed.substr(colon + 1, length));
        at = colon + 1 + length;
    }
    std::vector<UrlParameter> parameters;
    // Steps by pairs, so a last key without a value piece is dropped.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2)
        parameters.push_back({pieces[i], pieces[i + 1]});
    return parameters;
}

}  // namespace host::web
