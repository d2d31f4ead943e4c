#pragma once
// Writes the web's data as the plan says: one file a part
// (barbershop-NAME.data, the part's files one after another; a part of one
// file is that file, so the page can show the splash picture as it is), and
// parts.json, which the page reads: for each part its file, its size and
// where each of its files lies in it, what each scene needs and what the
// start waits for. A file identical to one in another part that every scene
// needing it also waits for is kept once: the later part names it as a link
// to the first.

#include <ostream>
#include <string>
#include <vector>

#include "tools/web_data/plan.h"

namespace web_data {

// Each file is taken from the first of `from` that holds it (the web's own
// pictures and music before the desktop's assets). `outDir` is emptied
// first. A summary of each part goes to `report`.
void pack(const Plan& plan, const std::vector<std::string>& from, const std::string& outDir,
          std::ostream& report);

}  // namespace web_data
