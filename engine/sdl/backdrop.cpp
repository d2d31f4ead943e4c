/*
 * Fills the parts of the output beside the game area with a picture scaled to cover the whole
 * output. drawAround() works out the bars, gets the texture through load() and paints the same
 * placement once per bar, clipped to it. load() and ready() both hand their surface to made(), and
 * tried_ keeps a finished attempt from being repeated.
 */
#include "engine/sdl/backdrop.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/pictures/picture_formats.h"
#include "engine/pictures/picture_load.h"

namespace engine::sdl {

Bars barsAround(const SDL_Rect& area, int outputWidth, int outputHeight) {
    Bars bars;
    auto add = [&bars](int x, int y, int w, int h) {
        if (w > 0 && h > 0) bars.rects[bars.count++] = {x, y, w, h};
    };
    // The area must fill the output in one direction. With an output 1001 wide and an area 800
    // wide at x 100, the bars are 100 and 101 wide: the second takes the remainder, odd pixel
    // included.
    if (area.w < outputWidth) {
        add(0, 0, area.x, outputHeight);
        add(area.x + area.w, 0, outputWidth - area.x - area.w, outputHeight);
    } else {
        add(0, 0, outputWidth, area.y);
        add(0, area.y + area.h, outputWidth, outputHeight - area.y - area.h);
    }
    return bars;
}

SDL_Rect coverRect(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return {0, 0, outputWidth, outputHeight};
    // The larger scale leaves no gap: 400 by 300 on 1000 by 600 takes 2.5 over 2, giving 1000 by
    // 750 at y -75.
    const double scale =
        std::max(double(outputWidth) / pictureWidth, double(outputHeight) / pictureHeight);
    const int w = static_cast<int>(std::ceil(pictureWidth * scale));
    const int h = static_cast<int>(std::ceil(pictureHeight * scale));
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

Backdrop::Backdrop(SDL_Renderer* renderer, std::string path,
                   std::function<void(const std::string&)> log)
    : renderer_(renderer), path_(std::move(path)), log_(std::move(log)) {}

Backdrop::~Backdrop() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool Backdrop::load() {
    if (tried_) return texture_ != nullptr;
    // Set before the attempt, so a failure is logged once and not retried at every draw.
    tried_ = true;
    if (path_.empty()) return false;
    std::string error;
    SDL_Surface* surface = loadPngOrJpeg(path_, error);
    made(surface, error);
    return texture_ != nullptr;
}

// Takes over the surface and frees it; null means failure, with the reason in given.
void Backdrop::made(SDL_Surface* surface, const std::string& given) {
    std::string error = given;
    if (surface) {
        texture_ = SDL_CreateTextureFromSurface(renderer_, surface);
        if (!texture_) error = SDL_GetError();
        width_ = surface->w;
        height_ = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!texture_ && log_) log_("the backdrop " + path_ + " cannot be shown: " + error);
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

bool Backdrop::ready() {
    // True means there is nothing to wait for, not that a picture exists.
    if (kLoaderThreads || tried_ || path_.empty()) return true;
    if (!browser_) browser_ = std::make_unique<BrowserPicture>(path_);
    const BrowserPicture::State state = browser_->state();
    if (state == BrowserPicture::State::pending) return false;
    if (state == BrowserPicture::State::ready) {
        const DecodeTimer timer;
        const int w = browser_->width(), h = browser_->height();
        const std::unique_ptr<uint8_t[]> rows = browser_->take();
        tried_ = true;
        // The surface borrows rows without copying, so made() has to free it before rows goes out
        // of scope.
        made(
            SDL_CreateRGBSurfaceWithFormatFrom(rows.get(), w, h, 32, 4 * w, SDL_PIXELFORMAT_RGBA32),
            SDL_GetError());
    }
    browser_.reset();
    return true;
}

void Backdrop::drawAround(const SDL_Rect& area, int outputWidth, int outputHeight) {
    const Bars bars = barsAround(area, outputWidth, outputHeight);
    if (bars.count == 0 || !load()) return;
    const SDL_Rect cover = coverRect(width_, height_, outputWidth, outputHeight);
    for (int i = 0; i < bars.count; ++i) {
        SDL_RenderSetClipRect(renderer_, &bars.rects[i]);
        SDL_RenderCopy(renderer_, texture_, nullptr, &cover);
    }
    // The clip is left on the game area, not cleared, so later drawing stays off the bars.
    SDL_RenderSetClipRect(renderer_, &area);
}

}  // namespace engine::sdl
