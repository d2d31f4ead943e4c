#pragma once
// What fills the letter-box bars beside the design area: the picture the game
// names (AppInfo::backdrop), stretched to cover the whole output, centred,
// and shown only in the bars, so the game's own drawing never shows it and
// nothing of the game reaches into the bars. Without a picture, or when it
// cannot be read (said once in the log), the bars stay black.

#include <SDL.h>

#include <functional>
#include <string>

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

private:
    bool load();

    SDL_Renderer* renderer_;
    std::string path_;
    std::function<void(const std::string&)> log_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool tried_ = false;
};

}  // namespace engine::sdl
