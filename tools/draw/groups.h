#pragma once
// The drawing groups: each turns one text source of art/pictures into its
// pictures. A group's name is its source file's name without ".txt".

#include <filesystem>
#include <string>
#include <vector>

namespace draw {

// Draws group `name` from the sources in `sources` into `out` and returns
// the names of the files written.
std::vector<std::string> drawGroup(const std::string& name, const std::filesystem::path& sources,
                                   const std::filesystem::path& out);

}  // namespace draw
