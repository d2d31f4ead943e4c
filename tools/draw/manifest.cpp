/*
 * Reads the manifest in file order, holding each line to exactly four words but leaving their
 * values unchecked.
 */
#include "manifest.h"

#include "text_file.h"

namespace draw {

std::vector<ManifestEntry> readManifest(const std::filesystem::path& path) {
    std::vector<ManifestEntry> entries;
    for (const Line& line : readLines(path)) {
        if (line.words.size() != 4) fail(path, line.number, "NAME GROUP SIZE SET");
        entries.push_back(
            {line.words[0].text, line.words[1].text, line.words[2].text, line.words[3].text});
    }
    return entries;
}

}  // namespace draw
