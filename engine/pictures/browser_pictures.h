#pragma once
// Pictures decoded by the browser's own decoder, off the page's main thread
// (a worker decodes the file's bytes and draws them out as RGBA rows), so
// no frame of the game waits for a decode. Only in a browser: elsewhere a
// BrowserPicture is failed from the start, and the engine decodes itself.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class BrowserPicture {
public:
    enum class State { pending, ready, failed };

    // Starts decoding the file (non-blocking).
    explicit BrowserPicture(const std::string& path);
    ~BrowserPicture();
    BrowserPicture(const BrowserPicture&) = delete;
    BrowserPicture& operator=(const BrowserPicture&) = delete;

    // Failed: the browser cannot (no worker, no canvas there) or could not
    // read the picture; the engine's own decoder says why.
    State state();
    int width() const { return width_; }
    int height() const { return height_; }
    // Once ready: copies the next `rows` rows into the game's memory (a
    // full-screen picture at once would hold up a slow phone's frame);
    // true once all are there.
    bool copyRows(int rows);
    // Once ready, the rows (four bytes a pixel, red first, no gaps), those
    // not copied yet copied now; once.
    std::unique_ptr<uint8_t[]> take();

private:
    int id_ = 0;
    int width_ = 0;
    int height_ = 0;
    double started_ = 0;  // ms
    std::unique_ptr<uint8_t[]> rows_;
    int copied_ = 0;  // rows
};

}  // namespace engine
