// Replay scripts as any text: the parser must never crash, and every
// command it accepts must be one the replay can run safely (within the
// limits that keep a typo from running for hours).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/desktop/script.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

bool finitePoint(engine::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// What is wrong with an accepted command, or nullptr.
const char* problemOf(const host::ScriptCommand& c) {
    using host::CommandKind;
    switch (c.kind) {
        case CommandKind::Wait:
            if (!(c.seconds >= 0 && c.seconds <= host::kMaxWaitSeconds)) return "wait out of range";
            if (host::framesForSeconds(c.seconds) < 0 ||
                host::framesForSeconds(c.seconds) > host::kMaxFrames)
                return "a wait runs more frames than allowed";
            return nullptr;
        case CommandKind::Frames:
            return c.count < 0 || c.count > host::kMaxFrames ? "frames out of range" : nullptr;
        case CommandKind::Drag:
            if (c.count < 1 || c.count > host::kMaxDragMoves) return "drag moves out of range";
            return finitePoint(c.point) && finitePoint(c.endPoint) ? nullptr : "drag point not finite";
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up:
        case CommandKind::Tap:
            if (c.finger < 0 || c.finger > host::kMaxFinger) return "finger out of range";
            return finitePoint(c.point) ? nullptr : "touch point not finite";
        case CommandKind::Shot:
            return c.path.size() > 4 && c.path.ends_with(".png") ? nullptr : "shot not a .png";
        default: return nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::ScriptResult result = host::parseScript(text, "fuzz.script");
    int lastLine = 0;
    for (const host::ScriptCommand& c : result.commands) {
        if (const char* problem = problemOf(c)) fuzz_support::fail(problem);
        if (c.line <= lastLine) fuzz_support::fail("commands out of line order");
        lastLine = c.line;
    }
    for (const std::string& error : result.errors) {
        if (error.rfind("fuzz.script:", 0) != 0) fuzz_support::fail("an error without its place");
    }
    return 0;
}
