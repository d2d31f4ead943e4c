#pragma once
// Review sheets: every picture of the manifest, labelled, on a checkered
// ground so transparent parts show.

#include <filesystem>

namespace draw {

void makeContactSheets(const std::filesystem::path& manifest, const std::filesystem::path& assets,
                       const std::filesystem::path& out);

}  // namespace draw
