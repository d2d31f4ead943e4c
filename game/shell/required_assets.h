#pragma once
// What makes a folder the game's assets folder: the files every run loads
// before anything else can show (the splash, the dialog every scene builds,
// the back key's click). A host looks for them to find the folder.

#include <string>
#include <vector>

namespace game {

const std::vector<std::string>& assetsEveryRunNeeds();

}  // namespace game
