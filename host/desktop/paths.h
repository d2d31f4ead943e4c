#pragma once
// Where the desktop program looks for things: its assets beside itself (a
// build folder) or in the share folder of an installed copy, the user's data
// folder for the store, and the user's pictures folder for F12 screenshots.

#include <string>
#include <vector>

namespace host {

// The folder of the running program ("" when it cannot be told).
std::string executableDir();

// The folders tried, in order, when --assets is not given.
std::vector<std::string> defaultAssetFolders(const std::string& executableDir);

// The folder of the store when --data is not given: `stem` in
// $XDG_DATA_HOME (`environmentValue`, or null), else in ~/.local/share. As
// the XDG rules say, a value that is not an absolute path is ignored. ""
// when there is no home to put it in.
std::string dataFolder(const char* environmentValue, const std::string& home,
                       const std::string& stem);

// The same, reading the environment.
std::string dataFolder(const std::string& stem);

// Whether two paths name one file, however spelled (links, "..", doubled
// slashes, a hard link), whether or not it exists yet.
bool sameFile(const std::string& a, const std::string& b);

// The folder of screenshots: "Barbershop" in the user's pictures folder.
// `environmentValue` is $XDG_PICTURES_DIR (or null), `userDirs` the text of
// ~/.config/user-dirs.dirs ("" when missing). That file is written for a
// shell, but it is only read here: "$HOME" at the start is the one
// expansion made, and anything else that is not an absolute path is ignored,
// falling back to ~/Pictures.
std::string screenshotFolder(const char* environmentValue, const std::string& userDirs,
                             const std::string& home);

// The same, reading the environment and the user's files.
std::string screenshotFolder();

}  // namespace host
