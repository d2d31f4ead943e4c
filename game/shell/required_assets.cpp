/*
 * Hands out one fixed list of file names, built on the first call and shared by reference
 * afterwards.
 */
#include "game/shell/required_assets.h"

namespace game {

const std::vector<std::string>& assetsEveryRunNeeds() {
    static const std::vector<std::string> files = {"Splash.jpg", "e_overlay.png", "e_btn_yes.png",
                                                   "m_click.mp3"};
    return files;
}

}  // namespace game
