#pragma once
// A file of a folder by its path: the folder and the name with one '/'
// between them (an empty folder is the current one).

#include <string>

namespace engine {

inline std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    if (dir.back() == '/') return dir + file;
    return dir + "/" + file;
}

}  // namespace engine
