/*
 * Works out the desktop program's folders from the environment, the home folder and the system,
 * and tells whether two paths name one file. dataFolder and screenshotFolder each have two forms:
 * one gathers the surroundings and passes them to the other, which computes from its arguments. An
 * empty string means "not found" throughout, and that is what moves a search on to its next
 * source.
 */
#include "host/desktop/paths.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {
namespace {

namespace fs = std::filesystem;

// "$HOME/Pictures" or "/abs/path" -> the absolute folder; "" otherwise.
std::string resolveFolder(std::string value, const std::string& home) {
    const std::string homeWord = "$HOME";
    // The word must end the value or be followed by '/', so "$HOMEX/a" is not expanded and is then
    // refused for its '$'. With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures".
    if (value.rfind(homeWord, 0) == 0 &&
        (value.size() == homeWord.size() || value[homeWord.size()] == '/')) {
        if (home.empty()) return {};
        value = home + value.substr(homeWord.size());
    }
    if (value.empty() || value[0] != '/' || value.find('$') != std::string::npos) return {};
    return value;
}

// The XDG_PICTURES_DIR line of user-dirs.dirs, without its quotes.
std::string picturesLine(const std::string& userDirs) {
    std::istringstream lines(userDirs);
    std::string line;
    std::string found;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Trailing blanks and a carriage return go first, otherwise the closing quote would not be
        // the last character and the quotes would stay on.
        while (!value.empty() &&
               (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.pop_back();
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        found = value;  // the last one wins, as when the shell reads it
    }
    return found;
}

// HOME counts only when it is an absolute path; otherwise the user's password entry is asked.
std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return {};
}

// A file that cannot be opened reads as empty text, so callers need no separate check.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path a file is (or would be) at: every link on the way followed, the
// last one too even when what it names does not exist yet.
fs::path resolved(const std::string& path) {
    constexpr int kMostLinks = 40;  // as the kernel's own limit
    std::error_code ec;
    fs::path at = fs::absolute(path, ec);
    // The count ends a loop of links that point at each other.
    for (int links = 0; links < kMostLinks && fs::is_symlink(fs::symlink_status(at, ec)); ++links) {
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        // A relative target starts from the link's own folder: "/a/l" pointing to "../b" continues
        // at "/a/../b".
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    // weakly_canonical resolves the part that exists and tidies the rest, so a file not made yet
    // can still be compared.
    const fs::path canonical = fs::weakly_canonical(at, ec);
    return ec ? at.lexically_normal() : canonical;
}

}  // namespace

std::string executableDir() {
    char* base = SDL_GetBasePath();
    if (base != nullptr) {
        // The string from SDL is the caller's to free, so it is copied first. Trailing slashes are
        // then cut, though a lone "/" stays.
        std::string dir = base;
        SDL_free(base);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::vector<std::string> defaultAssetFolders(const std::string& executableDir) {
    // With no program folder known, the name is left relative to the current directory.
    if (executableDir.empty()) return {"assets"};
    fs::path dir(executableDir);
    return {(dir / "assets").string(),
            (dir / ".." / "share" / "barbershop" / "assets").lexically_normal().string()};
}

std::string dataFolder(const char* environmentValue, const std::string& home,
                       const std::string& stem) {
    if (environmentValue != nullptr && environmentValue[0] == '/')
        return (fs::path(environmentValue) / stem).string();
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / stem).string();
}

std::string dataFolder(const std::string& stem) {
    return dataFolder(std::getenv("XDG_DATA_HOME"), homeDir(), stem);
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // This recognises hard links, but it needs existing files; for the others the resolved paths
    // are compared.
    if (fs::equivalent(a, b, ec)) return true;
    return resolved(a) == resolved(b);
}

std::string screenshotFolder(const char* environmentValue, const std::string& userDirs,
                             const std::string& home) {
    std::string pictures;
    if (environmentValue != nullptr) pictures = resolveFolder(environmentValue, home);
    if (pictures.empty()) pictures = resolveFolder(picturesLine(userDirs), home);
    if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
    if (pictures.empty()) return {};
    return (fs::path(pictures) / "Barbershop").string();
}

std::string screenshotFolder() {
    std::string home = homeDir();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path configDir =
        (config != nullptr && config[0] == '/') ? fs::path(config) : fs::path(home) / ".config";
    std::string userDirs =
        home.empty() && config == nullptr ? std::string() : readFile(configDir / "user-dirs.dirs");
    return screenshotFolder(std::getenv("XDG_PICTURES_DIR"), userDirs, home);
}

}  // namespace host
