/*
 * Reads a replay script into commands, one per line, and collects the mistakes instead of stopping
 * at the first. parseScript splits each line with wordsOf and passes the words to readLine, which
 * finds the command's row in the grammar table, checks the argument count and lets readArgument
 * convert and range-check each word for its slot. An empty string means success along this path,
 * and other text is a message that parseScript prefixes with the file name and line number.
 * framesForSeconds later turns a wait into frames.
 */
#include "host/desktop/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/decimal.h"

namespace host {
namespace {

// What one argument of a command is, and where it goes.
enum class Slot { X, Y, EndX, EndY, Seconds, Frames, Moves, Finger, KeyName, Png };

// `required` and `optional` list the slots in the order the words appear on the line; readLine
// pairs them by position.
struct Grammar {
    const char* name;
    CommandKind kind;
    std::vector<Slot> required;
    std::vector<Slot> optional;
    const char* usage;  // shown when the argument count is wrong
};

const std::vector<Grammar>& grammars() {
    using enum Slot;
    // A new command needs a row here, a CommandKind and a case in the replay; a new kind of
    // argument also needs a Slot and a case in readArgument.
    static const std::vector<Grammar> table = {
        {"wait", CommandKind::Wait, {Seconds}, {}, "wait SECONDS"},
        {"frames", CommandKind::Frames, {Frames}, {}, "frames COUNT"},
        {"down", CommandKind::Down, {X, Y}, {Finger}, "down X Y [FINGER]"},
        {"move", CommandKind::Move, {X, Y}, {Finger}, "move X Y [FINGER]"},
        {"up", CommandKind::Up, {X, Y}, {Finger}, "up X Y [FINGER]"},
        {"drag", CommandKind::Drag, {X, Y, EndX, EndY, Moves}, {}, "drag X1 Y1 X2 Y2 MOVES"},
        {"tap", CommandKind::Tap, {X, Y}, {}, "tap X Y"},
        {"key", CommandKind::KeyBack, {KeyName}, {}, "key back"},
        {"background", CommandKind::Background, {}, {}, "background"},
        {"foreground", CommandKind::Foreground, {}, {}, "foreground"},
        {"dump", CommandKind::Dump, {}, {}, "dump"},
        {"shot", CommandKind::Shot, {Png}, {}, "shot FILE.png"},
    };
    return table;
}

// A finite decimal number filling all of `text` (no locale involved).
bool parseNumber(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    // The first test is true only when a plus was skipped, so "-5" passes and "+-5" does not.
    if (first != text.data() && first != last && *first == '-') return false;  // one sign at most
    return engine::decimal::parse(std::string_view(first, last), value);
}

bool parseWhole(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus but no plus, so one plus is skipped by hand; a second one, as in
    // "++5", makes it fail.
    if (first != last && *first == '+') ++first;
    if (first != text.data() && first != last && *first == '-') return false;  // one sign at most
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole word must be used up, so "5.0" and "5#" are not whole numbers, and a number too
    // large for int fails through `ec`.
    return ec == std::errc() && end == last;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Reads one argument into the command; returns what is wrong, or "".
std::string readArgument(Slot slot, const std::string& text, ScriptCommand& command) {
    double number = 0;
    int whole = 0;
    switch (slot) {
        case Slot::X:
        case Slot::Y:
        case Slot::EndX:
        case Slot::EndY: {
            if (!parseNumber(text, number)) return quoted(text) + " is not a number";
            // Checked as a double, before the narrowing to float. The limit itself is allowed, on
            // either side of zero.
            if (std::fabs(number) > kMaxCoordinate) {
                return "a point lies within " + std::to_string(int(kMaxCoordinate)) +
                       " points of the screen, got " + text;
            }
            float value = static_cast<float>(number);
            if (slot == Slot::X) command.point.x = value;
            if (slot == Slot::Y) command.point.y = value;
            if (slot == Slot::EndX) command.endPoint.x = value;
            if (slot == Slot::EndY) command.endPoint.y = value;
            return {};
        }
        case Slot::Seconds:
            if (!parseNumber(text, number)) return quoted(text) + " is not a number";
            if (number < 0) return "a time cannot be negative, got " + text;
            if (number > kMaxWaitSeconds) {
                return "a wait is at most " + std::to_string(int(kMaxWaitSeconds)) +
                       " seconds, got " + text;
            }
            command.seconds = number;
            return {};
        case Slot::Frames:
            // The parse comes first, so the range is tested only on a number that was really read;
            // one message covers both failures.
            if (!parseWhole(text, whole) || whole < 0 || whole > kMaxFrames) {
                return "frames needs a whole number from 0 to " + std::to_string(kMaxFrames) +
                       ", got " + quoted(text);
            }
            command.count = whole;
            return {};
        case Slot::Moves:
            if (!parseWhole(text, whole) || whole < 1 || whole > kMaxDragMoves) {
                return "a drag needs a whole number of moves from 1 to " +
                       std::to_string(kMaxDragMoves) + ", got " + quoted(text);
            }
            // Shares `count` with the frames command. The minimum of 1 matters to the replay,
            // which divides by this count and reaches the end point on the last move.
            command.count = whole;
            return {};
        case Slot::Finger:
            if (!parseWhole(text, whole) || whole < 0 || whole > kMaxFinger) {
                return "a finger is a whole number from 0 to " + std::to_string(kMaxFinger) +
                       ", got " + quoted(text);
            }
            command.finger = whole;
            return {};
        case Slot::KeyName:
            if (text != "back") return "unknown key " + quoted(text) + " (the key is 'back')";
            // Nothing is stored: the command's kind, KeyBack, already says which key it is.
            return {};
        case Slot::Png:
            // A bare ".png" has no name before the ending and is refused. The comparison minds
            // capitals, so "a.PNG" is refused too.
            if (text.size() <= 4 || text.substr(text.size() - 4) != ".png") {
                return "a shot is saved as a .png file, got " + quoted(text);
            }
            command.path = text;
            return {};
    }
    // Reached only by a value outside the enum, as each case above returns.
    return {};
}

// The words of a line, without its comment. A '#' starts a comment at the
// start of a line or after a space, so "shot a#1.png" keeps its name.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        // A carriage return counts as a space, so a script with Windows line ends reads the same.
        // There is no quoting: "shot my a.png" has two arguments and fails the count.
        bool space = c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
        // Only a '#' that would begin a word ends the line: "tap 10 20 # go" gives three words,
        // while "frames 5#" keeps "5#", which then fails as a number.
        if (c == '#' && word.empty()) break;
        if (space) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it to push it, so it is added here.
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string argumentsText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// What is wrong with one line's words, or "" with `command` filled in.
std::string readLine(const std::vector<std::string>& words, ScriptCommand& command) {
    const Grammar* grammar = nullptr;
    for (const auto& candidate : grammars()) {
        // words[0] must exist; parseScript skips lines without words before calling.
        if (words[0] == candidate.name) grammar = &candidate;
    }
    if (grammar == nullptr) return "unknown command " + quoted(words[0]);
    std::size_t given = words.size() - 1;
    std::size_t least = grammar->required.size();
    std::size_t most = least + grammar->optional.size();
    if (given < least || given > most) {
        return "expected '" + std::string(grammar->usage) + "', got " + argumentsText(given);
    }
    command.kind = grammar->kind;
    for (std::size_t i = 0; i < given; ++i) {
        // Words beyond the required ones fall to the optional slots. For "down 10 20 1", `least`
        // is 2, so the third argument (i = 2) takes optional[0], the finger.
        Slot slot = i < least ? grammar->required[i] : grammar->optional[i - least];
        std::string problem = readArgument(slot, words[i + 1], command);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

ScriptResult parseScript(std::string_view text, const std::string& fileName) {
    ScriptResult result;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the numbers match what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        auto words = wordsOf(line);
        if (words.empty()) continue;
        // A new command for each line, so arguments left out keep their defaults instead of values
        // from the line before.
        ScriptCommand command;
        command.line = number;
        std::string problem = readLine(words, command);
        if (problem.empty()) {
            // Good lines are still added after a bad one, so the list may have gaps; the caller
            // must check for errors before playing it.
            result.commands.push_back(command);
        } else if (result.errors.size() < kMaxErrorsKept) {
            result.errors.push_back(fileName + ":" + std::to_string(number) + ": " + problem);
        } else {
            // Past the limit only the number of further errors is kept, which bounds the list for
            // a file that is no script at all.
            ++result.moreErrors;
        }
    }
    return result;
}

int framesForSeconds(double seconds) {
    constexpr double kFramesPerSecond = 60;
    // A part of a frame counts as a whole one: 1.5 s gives 90 frames and 0.01 s gives 1, not 0.
    // The small subtraction absorbs rounding, so a product of 90.0000001 stays 90 instead of
    // becoming 91. Zero seconds still gives 0.
    return static_cast<int>(std::ceil(seconds * kFramesPerSecond - 1e-6));
}

}  // namespace host
