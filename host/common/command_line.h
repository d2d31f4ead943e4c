#pragma once
// The desktop program's command line:
//
//   barbershop [--assets DIR] [--data DIR] [--trace FILE] [--scene NAME]
//              [--set KEY=VALUE]... [--window WxH]
//   barbershop --headless --script FILE [same options]
//   barbershop --help | --version
//
// Parsing never exits or prints: it gives either the options or one message
// that the caller prints before leaving with status 2.

#include <string>
#include <utility>
#include <vector>

namespace host {

enum class Mode { Windowed, Headless, Help, Version };

struct StoreSetting {
    std::string key;
    int value = 0;
};

struct CommandLine {
    Mode mode = Mode::Windowed;
    std::string assetsDir;   // empty: look beside the program
    std::string dataDir;     // empty: the per-user folder (window) or memory only (headless)
    std::string tracePath;   // empty: no trace
    std::string scene;       // empty: the splash
    std::string scriptPath;  // headless only
    std::vector<StoreSetting> settings;  // in the order given; a later one wins
    int windowWidth = 0;                 // 0: fit the display
    int windowHeight = 0;
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// `args` excludes the program name. `sceneNames` are the names --scene accepts.
CommandLineResult parseCommandLine(const std::vector<std::string>& args,
                                   const std::vector<std::string>& sceneNames);

// The --help text.
std::string usageText();

// A customer's own scene shows that customer: "final" is set to `customer`
// (the index the scene belongs to, or -1 for a scene of no customer), unless
// the options set "final" themselves.
void presetCustomer(CommandLine& options, int customer);

// The pieces, for their own messages and tests. Each returns false and fills
// `error` when the text is not acceptable.
bool parseStoreSetting(const std::string& text, StoreSetting& setting, std::string& error);
bool parseWindowSize(const std::string& text, int& width, int& height, std::string& error);

}  // namespace host
