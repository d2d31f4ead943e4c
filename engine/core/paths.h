#pragma once
// A file of a folder by its path: the folder and the name with one '/'
// between them (an empty folder is the current one). And the assets folder,
// where every file the game opens has its path made, which names the file to
// whoever listens (CoreOptions::onFileOpened).

#include <functional>
#include <string>
#include <utility>

namespace engine {

inline std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    if (dir.back() == '/') return dir + file;
    return dir + "/" + file;
}

class AssetFiles {
public:
    AssetFiles(std::string dir, std::function<void(const std::string&)> onOpened)
        : dir_(std::move(dir)), onOpened_(std::move(onOpened)) {}
    std::string open(const std::string& file) const {
        if (onOpened_) onOpened_(file);
        return joinPath(dir_, file);
    }

private:
    std::string dir_;
    std::function<void(const std::string&)> onOpened_;
};

}  // namespace engine
