#pragma once
// art/pictures/manifest.txt: every picture the game loads, one a line:
//   NAME  GROUP  SIZE  SET
// GROUP names the source that draws it, SIZE is "layer" (640 x 1096),
// "free" or WxH, and pictures with the same SET (not "-") are swapped on one
// sprite and so share one pixel size.

#include <filesystem>
#include <string>
#include <vector>

namespace draw {

struct ManifestEntry {
    std::string name, group, size, set;
};

std::vector<ManifestEntry> readManifest(const std::filesystem::path& path);

}  // namespace draw
