#pragma once
// What fills the letter-box bars beside the design area: the picture the game
// names (AppInfo::backdrop), stretched to cover the whole output, centred,
// and shown only in the bars, so the game's own drawing never shows it and
// nothing of the game reaches into the bars. Without a picture, or when it
// cannot be read (said once in the log), the bars stay black.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/pictures/browser_pictures.h"

namespace engine::sdl {

// The parts of an output outside `area` (the design area, in output pixels):
// none, the two bars beside it or the two above and below it.
struct Bars {
    int count = 0;
    SDL_Rect rects[2]{};
};
Bars barsAround(const SDL_Rect& area, int outputWidth, int outputHeight);

// Where a picture of that size lands when it is stretched, keeping its shape,
// to cover an output of that size, centred.
SDL_Rect coverRect(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

class Backdrop {
public:
    // `path` empty: black bars. The picture is read when first drawn.
    Backdrop(SDL_Renderer* renderer, std::string path, std::function<void(const std::string&)> log);
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Draws the bars of an output of that size around `area`; the renderer's
    // clip is `area` again afterwards.
    void drawAround(const SDL_Rect& area, int outputWidth, int outputHeight);

    // Before the first frame. Where the browser decodes pictures (no loader
    // threads), starts or checks on the decode and says whether it is over
    // (made, or left to the first draw, which decodes it itself). Elsewhere
    // the picture is read when first drawn: true at once.
    bool ready();

private:
    bool load();
    void made(SDL_Surface* surface, const std::string& error);

    SDL_Renderer* renderer_;
    std::string path_;
    std::function<void(const std::string&)> log_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool tried_ = false;
    std::unique_ptr<BrowserPicture> browser_;
};

}  // namespace engine::sdl
