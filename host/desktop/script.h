#pragma once
// Replay scripts: plain text, one command a line, '#' starts a comment.
// Touch points are design points. The whole script is checked before any of
// it runs, so a typo near the end never leaves a half-played run behind.
//
//   wait S                 advance S simulated seconds (whole 1/60 s frames)
//   frames N               advance N frames
//   down X Y [F]           finger F (0 by default) touches
//   move X Y [F]           it moves (no time passes)
//   up X Y [F]             it lifts
//   drag X1 Y1 X2 Y2 N     down, N moves one frame apart, up a frame later
//   tap X Y                down, a frame, up
//   key back               the device's back key
//   background             the host sends the app to the background
//   foreground             and back
//   dump                   the running scene's nodes to the trace
//   shot FILE.png          the current frame as a picture

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace host {

enum class CommandKind {
    Wait,
    Frames,
    Down,
    Move,
    Up,
    Drag,
    Tap,
    KeyBack,
    Background,
    Foreground,
    Dump,
    Shot,
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Dump;
    int line = 0;
    double seconds = 0;     // wait
    int count = 0;          // frames; drag: the number of moves
    engine::Vec2 point;     // down, move, up, tap; drag: the start
    engine::Vec2 endPoint;  // drag
    int finger = 0;
    std::string path;  // shot
};

// A screenful: a file of nothing but bad lines is not printed whole.
inline constexpr std::size_t kMaxErrorsKept = 20;

struct ScriptResult {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "FILE:LINE: what is wrong", the first kMaxErrorsKept
    std::size_t moreErrors = 0;       // bad lines beyond those
    bool ok() const { return errors.empty(); }
};

// Scripts are small text files; anything far larger is a wrong file.
struct ScriptLimits {
    std::size_t bytes = 4u << 20;  // 4 MiB
    std::size_t lineBytes = 4096;
};

// Limits that keep a mistyped number from running for hours.
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr int kMaxFrames = 216000;
inline constexpr int kMaxDragMoves = 10000;
inline constexpr int kMaxFinger = 9;
// Touch points far off the screen are still fine (a finger in the bars),
// but not ones so far that they stop being numbers in the trace.
inline constexpr double kMaxCoordinate = 100000;

ScriptResult parseScript(std::string_view text, const std::string& fileName);

// A script file's bytes as a whole, then its lines: more than the limits
// allow, or a NUL byte (not a text file), is one error for the file. A
// UTF-8 byte-order mark at the start is skipped; CRLF line ends are fine.
ScriptResult readScript(std::string_view bytes, const std::string& fileName,
                        const ScriptLimits& limits = {});

// The file at `path`, read no further than the limit allows, through
// readScript. A folder or a file that cannot be read is one error.
ScriptResult loadScript(const std::string& path, const ScriptLimits& limits = {});

// The errors as printed: each line, then how many more there were.
std::vector<std::string> errorLines(const ScriptResult& result, const std::string& fileName);

// The number of 1/60 s frames a wait of `seconds` runs: rounded up, so at
// least that much time passes (a hair of floating-point error does not add a
// frame).
int framesForSeconds(double seconds);

}  // namespace host
