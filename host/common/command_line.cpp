/*
 * Turns the argument list into filled options or a single error message. parseCommandLine walks
 * the arguments once: mode flags are handled in the loop itself, while an option with a value is
 * looked up in the table from valueOptions, whose handler checks the value and stores it. The
 * first message from a handler ends the walk. Rules that tie two options together wait until the
 * whole list has been read. presetCustomer works on the finished options afterwards, since it has
 * to know which settings were given.
 */
#include "host/common/command_line.h"

#include <charconv>
#include <functional>
#include <limits>

namespace host {
namespace {

// The largest side parseWindowSize accepts, itself included; its error message quotes the same
// constant.
constexpr int kMaxWindowSide = 16384;

// Plain ranges keep the answer independent of the locale, and a byte outside ASCII is refused.
bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// A whole decimal number filling all of `text`, within int's range.
bool parseWholeInt(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars reads a minus sign but not a plus, so a leading plus is stepped over here:
    // "+5" reads as 5.
    if (first != last && *first == '+') ++first;
    // One sign at most: "+-5" is no number.
    if (first == last || *first == '+' || (*first == '-' && first != text.data())) return false;
    // from_chars stops at the first character it cannot use. "12ab" therefore succeeds with end at
    // the 'a', and only the comparison with last refuses it. A number too large for int is
    // reported through ec.
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// One option that takes a value: what to do with it, or an error message.
using ValueHandler = std::function<std::string(CommandLine&, const std::string& value)>;

// One row of the option table. The name is compared with the whole argument, so "--scene=Play7"
// matches no row; the value has to be the next argument.
struct ValueOption {
    const char* name;
    const char* what;  // shown when the value is missing
    ValueHandler apply;
};

// A handler returns an empty string when it has stored its value, else the message that becomes
// the result's error. Giving an option twice overwrites the first value, except for --set, which
// appends. The --scene handler captures its own copy of the names, so it does not depend on how
// long the caller's list lives.
std::vector<ValueOption> valueOptions(const std::vector<std::string>& sceneNames) {
    return {
        {"--assets", "a folder",
         [](CommandLine& c, const std::string& v) {
             c.assetsDir = v;
             return std::string();
         }},
        {"--data", "a folder",
         [](CommandLine& c, const std::string& v) {
             c.dataDir = v;
             return std::string();
         }},
        {"--trace", "a file",
         [](CommandLine& c, const std::string& v) {
             c.tracePath = v;
             return std::string();
         }},
        {"--script", "a file",
         [](CommandLine& c, const std::string& v) {
             c.scriptPath = v;
             return std::string();
         }},
        {"--scene", "a scene name",
         [sceneNames](CommandLine& c, const std::string& v) -> std::string {
             for (const auto& name : sceneNames) {
                 if (name == v) {
                     c.scene = v;
                     return {};
                 }
             }
             return "--scene: there is no scene '" + v + "'; the scenes are: " + joined(sceneNames);
         }},
        {"--set", "KEY=VALUE",
         [](CommandLine& c, const std::string& v) -> std::string {
             StoreSetting setting;
             std::string error;
             if (!parseStoreSetting(v, setting, error)) return "--set " + v + ": " + error;
             c.settings.push_back(setting);
             return {};
         }},
        {"--window", "a size such as 640x1096",
         [](CommandLine& c, const std::string& v) -> std::string {
             std::string error;
             if (!parseWindowSize(v, c.windowWidth, c.windowHeight, error)) {
                 return "--window " + v + ": " + error;
             }
             return {};
         }},
    };
}

}  // namespace

bool parseStoreSetting(const std::string& text, StoreSetting& setting, std::string& error) {
    // The first '=' splits the text, so any later one lands in the value and fails as a number:
    // "a=b=1" gives the key "a" and the value "b=1".
    auto equals = text.find('=');
    if (equals == std::string::npos) {
        error = "expected KEY=VALUE, such as final=1";
        return false;
    }
    std::string key = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    if (key.empty()) {
        error = "the key is empty";
        return false;
    }
    for (char c : key) {
        if (!isKeyCharacter(c)) {
            error = "a key is made of letters, digits, '_', '-' and '.'";
            return false;
        }
    }
    // Read the setting only after a true return: for "final=12ab" its value already holds 12 when
    // the text is refused, while its key is still untouched.
    if (!parseWholeInt(value, setting.value)) {
        error = "the value must be a whole number from " +
                std::to_string(std::numeric_limits<int>::min()) + " to " +
                std::to_string(std::numeric_limits<int>::max());
        return false;
    }
    setting.key = key;
    return true;
}

bool parseWindowSize(const std::string& text, int& width, int& height, std::string& error) {
    auto x = text.find('x');
    int w = 0;
    int h = 0;
    // parseWholeInt would take a sign, so this test is what refuses "+640x1096". The split is at
    // the first 'x'; in "1x2x3" the second part is "2x3", which parseWholeInt refuses, as it does
    // the empty part of "640x".
    bool digitsOnly = text.find_first_not_of("0123456789x") == std::string::npos;
    if (!digitsOnly || x == std::string::npos || !parseWholeInt(text.substr(0, x), w) ||
        !parseWholeInt(text.substr(x + 1), h)) {
        error = "expected WIDTHxHEIGHT in pixels, such as 640x1096";
        return false;
    }
    if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) {
        error = "each side must be from 1 to " + std::to_string(kMaxWindowSide) + " pixels";
        return false;
    }
    // Written only once both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return true;
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args,
                                   const std::vector<std::string>& sceneNames) {
    CommandLineResult result;
    CommandLine& c = result.options;
    const auto options = valueOptions(sceneNames);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help and version return at once: whatever follows them is not checked, but a fault
        // earlier in the list has already ended the parse.
        if (arg == "--help" || arg == "-h") {
            c.mode = Mode::Help;
            return result;
        }
        if (arg == "--version") {
            c.mode = Mode::Version;
            return result;
        }
        // Only the mode is noted here, so --headless and --script may come in either order.
        if (arg == "--headless") {
            c.mode = Mode::Headless;
            continue;
        }
        const ValueOption* option = nullptr;
        for (const auto& candidate : options) {
            if (arg == candidate.name) option = &candidate;
        }
        if (option == nullptr) {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            result.error = arg.rfind("-", 0) == 0 ? "unknown option '" + arg + "'"
                                                  : "unexpected argument '" + arg + "'";
            return result;
        }
        // A missing value is told apart from a value that looks like the next option.
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
            // An empty argument counts as missing too. Only a double dash marks the next option,
            // so a value such as "-x" still reaches the handler.
            result.error = std::string(option->name) + " needs " + option->what;
            return result;
        }
        // The increment consumes the value, so the loop does not meet it again as an argument of
        // its own.
        result.error = option->apply(c, args[++i]);
        if (!result.ok()) return result;
    }
    // Left until the loop has ended, because only then are both the mode and the script path
    // final.
    if (c.mode == Mode::Headless && c.scriptPath.empty()) {
        result.error = "--headless needs --script FILE";
    } else if (c.mode == Mode::Windowed && !c.scriptPath.empty()) {
        result.error = "--script runs only with --headless";
    }
    return result;
}

std::string usageText() {
    return R"(Usage:
  barbershop [options]                      play in a window
  barbershop --headless --script FILE [options]
                                            replay a script without a window
  barbershop --help | --version

Options:
  --assets DIR      where the pictures and sounds are (default: the "assets"
                    folder beside the program, then ../share/barbershop/assets)
  --data DIR        the folder of the saved settings file store.txt (default:
                    the per-user data folder in a window, memory only headless)
  --trace FILE      write every scene change, sound, host message and store
                    write as JSON Lines to FILE (never the script or the store)
  --scene NAME      start in that scene instead of the splash (e.g. Play7);
                    a customer's own scene also sets final to him
  --set KEY=VALUE   write a whole number into the store before the start
                    (e.g. final=1); may be given more than once
  --window WxH      the window's size in pixels (default: as large as fits;
                    a larger size is fitted to the screen)
  --headless        run without a window on a fixed 1/60 s clock
  --script FILE     the replay script a headless run follows
  --help            show this text
  --version         show the version

Exit status: 0 when the game or the script ends, 1 when something needed is
missing (assets, a window, a trace or shot that cannot be written whole), 2 for
a bad command line or script.
)";
}

// Zero is a real customer; only a negative index means none. The preset goes in front of the given
// settings: customer 3 with "a=2" yields final=3, then a=2. A "final" among the options keeps its
// own value.
void presetCustomer(CommandLine& options, int customer) {
    if (customer < 0) return;
    for (const auto& setting : options.settings) {
        if (setting.key == "final") return;
    }
    options.settings.insert(options.settings.begin(), StoreSetting{"final", customer});
}

}  // namespace host
