/*
 * Builds each trace record as a string and writes it as one line of JSON. A record method starts
 * with head(), appends its own fields and the closing brace, and passes the result to line(), the
 * one place that writes to the file. Failures in writing or closing end up in error_, and the
 * calls carry on without reporting them.
 */
#include "engine/trace/trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/decimal.h"
#include "engine/node.h"
#include "engine/scene_graph/draw_order.h"
#include "engine/trace/json.h"

namespace engine {

// JSON helpers -----------------------------------------------------------------

namespace json {

namespace {
template <class T>
std::string shortest(T value) {
    // JSON has no NaN or infinity, so these become null and the record stays parseable.
    if (!std::isfinite(value)) return "null";
    if (value == 0) return "0";  // also turns -0 into 0
    return decimal::shortest(value);
}
}  // namespace

std::string number(double value) { return shortest(value); }
// Kept apart from the double overload: widened to double first, 0.1f would need
// 0.10000000149011612 to read back the same.
std::string number(float value) { return shortest(value); }

// Built by appending: GCC 12 at -O3 takes `"\"" + string` for an
// overlapping copy (-Wrestrict) though it is none.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    out += jsonEscape(text);
    out += '"';
    return out;
}

std::string seconds(double t) {
    // Unlike number(), this never gives null: a time that is not finite is written as 0.000.
    if (!std::isfinite(t)) t = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

}  // namespace json

std::string jsonEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The bytes must be unsigned: as negative chars, those from 0x80 up would pass the test for
    // control characters below. As it is, UTF-8 text goes through unchanged.
    for (unsigned char ch : text) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    return out;
}

// Trace ------------------------------------------------------------------------

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
    // Closing comes before the clearing, so a failure of the previous file does not show up as an
    // error of the new one.
    close();
    error_.clear();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void Trace::close() {
    if (!file_) return;
    // fclose writes out what is still buffered, so it can fail too. The handle is gone either way,
    // hence the reset to null, which also makes a second close() do nothing.
    if (std::fclose(file_) != 0) noteFailure();
    file_ = nullptr;
}

void Trace::noteFailure() {
    // Reads errno, so call it straight after the failing call.
    if (error_.empty()) error_ = std::strerror(errno);
}

void Trace::line(const std::string& json) {
    if (!file_) return;
    const bool written = std::fputs(json.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF;
    // Flushed per record: a run that is killed still leaves a readable trace.
    if (std::fflush(file_) != 0 || !written) noteFailure();
}

namespace {
// Leaves the object open, as in {"t":1.517,"type":"end" and the caller must add the closing brace.
// The type is not escaped, so pass plain literals.
std::string head(double t, const char* type) {
    return "{\"t\":" + json::seconds(t) + ",\"type\":\"" + type + "\"";
}
const char* boolText(bool b) { return b ? "true" : "false"; }

void dumpNode(const Node& node, std::string& out) {
    const Vec2 p = node.worldPosition();
    const Color3 c = node.color();
    out += "{\"picture\":" + json::quoted(node.picture());
    out += ",\"x\":" + json::number(p.x) + ",\"y\":" + json::number(p.y);
    out += ",\"z\":" + std::to_string(node.z());
    // The std::string is needed: two C strings cannot be joined with +.
    out += std::string(",\"visible\":") + boolText(node.isVisibleInTree());
    out += ",\"opacity\":" + std::to_string(node.opacity());
    out += ",\"scale\":" + json::number(node.scaleX());
    out += ",\"rotation\":" + json::number(node.rotation());
    out += ",\"color\":[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
           std::to_string(c.b) + "]";
    out += std::string(",\"kind\":\"") + node.kind() + "\"";
    // The name is left out when empty, so a reader of the trace must treat it as optional.
    if (!node.name.empty()) out += ",\"name\":" + json::quoted(node.name);
    out += "}";
}
}  // namespace

void Trace::scene(double t, const std::string& name, double fade) {
    line(head(t, "scene") + ",\"name\":" + json::quoted(name) + ",\"fade\":" + json::number(fade) +
         "}");
}

void Trace::host(double t, const std::string& message) {
    line(head(t, "host") + ",\"message\":" + json::quoted(message) + "}");
}

void Trace::log(double t, const std::string& text) {
    line(head(t, "log") + ",\"text\":" + json::quoted(text) + "}");
}

void Trace::music(double t, const std::string& action, const std::string& file, bool loop) {
    line(head(t, "music") + ",\"action\":" + json::quoted(action) +
         ",\"file\":" + json::quoted(file) + ",\"loop\":" + boolText(loop) + "}");
}

// Shares the type "music" with music() and differs by its action; it carries no file or loop.
void Trace::musicStop(double t) { line(head(t, "music") + ",\"action\":\"stop\"}"); }

void Trace::effect(double t, const std::string& file, bool loop) {
    line(head(t, "effect") + ",\"action\":\"play\",\"file\":" + json::quoted(file) +
         ",\"loop\":" + boolText(loop) + "}");
}

void Trace::effectsStopped(double t) { line(head(t, "effect") + ",\"action\":\"stopAll\"}"); }

void Trace::store(double t, const std::string& key, int value) {
    line(head(t, "store") + ",\"key\":" + json::quoted(key) +
         ",\"value\":" + std::to_string(value) + "}");
}

void Trace::dump(double t, const Node& scene) {
    std::string nodes;
    for (const Node* n : nodesInDrawOrder(scene)) {
        // Every dumpNode() call appends text, so an empty string means the first node, which takes
        // no comma. With no nodes the list is written as [].
        if (!nodes.empty()) nodes += ",";
        dumpNode(*n, nodes);
    }
    line(head(t, "dump") + ",\"nodes\":[" + nodes + "]}");
}

void Trace::end(double t) { line(head(t, "end") + "}"); }

}  // namespace engine
