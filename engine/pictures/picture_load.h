#pragma once
// Decoding pictures off the frame: a texture knows its size from the file's
// header at once and gets its pixels when first needed. A loader thread may
// decode it before then; whoever needs it first (the drawing, or a worker)
// decodes it, and a result is the same whichever thread made it, so nothing
// the game sees depends on thread timing.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/pictures/browser_pictures.h"
#include "engine/pictures/pixel_store.h"
#include "engine/pictures/texture.h"

namespace engine {

// A picture as decoded: what Texture keeps of it.
struct DecodedPicture {
    bool ok = false;
    std::string error;  // why not, when !ok
    int width = 0;
    int height = 0;
    PixelRect trim;
    std::vector<PixelRect> bands;
    bool opaque = false;
    bool uniform = false;
    std::vector<PixelRect> opaqueParts;
    PixelStore pixels;
};

// Gives `texture` what was decoded.
void applyDecoded(Texture& texture, DecodedPicture& decoded);

// Decodes and trims a picture file (PNG or JPEG, by its content).
DecodedPicture decodePicture(const std::string& path);

// Larger pictures are refused rather than risking an absurd allocation from
// a broken or hostile file (a full-screen layer is about a thousand pixels a side); false
// with the reason in `error`.
bool pictureSizeInRange(int width, int height, std::string& error);

// What the first bytes of a file say.
struct PictureHeader {
    enum Kind { sized, unknown, unreadable } kind = unknown;
    int width = 0;
    int height = 0;
    std::string error;  // when unreadable
};
// PNG and JPEG headers give the size without decoding; other files are
// `unknown` (decode them to know).
PictureHeader readPictureHeader(const std::string& path);

// Cuts the visible rows of a picture into bands, each trimmed to its own
// visible columns. `rowMin`/`rowMax` give each row's visible columns
// (rowMin > rowMax: nothing visible). Returned bands are in picture pixels
// from the top-left, top to bottom.
std::vector<PixelRect> bandsOf(const std::vector<int>& rowMin, const std::vector<int>& rowMax);

class PictureSlices;

// One decode, waiting or under way.
class PictureLoad {
public:
    PictureLoad(std::string path, std::function<void(const std::string&)> reportError);
    ~PictureLoad();

    // A loader thread's turn: decodes unless someone has started already.
    void decodeOnWorker();
    // The result, for the main thread: decoded here if no worker has
    // started, waited for if one has.
    DecodedPicture take();
    bool isDecoded() const;
    // Decoded, and without a fault (a fault is reported when the picture is
    // first needed, whenever the decoding happened).
    bool isDecodedWell() const;
    void reportError(const std::string& text) const {
        if (reportError_) reportError_(text);
    }

    // Without loader threads (a browser): start() sets the browser's
    // decoder on the file; advance() then makes what the engine keeps of
    // its pixels, a slice at a time, while `more()` says there is time (the
    // engine's own decoder takes over where the browser's cannot). True
    // once decoded; nothing happens before start().
    void start();
    std::string debugInfo() const;
    std::string debug_;
    bool advance(const std::function<bool()>& more);
    // Needed for drawing now: it goes before the others.
    void want() { wanted_ = true; }
    bool wanted() const { return wanted_; }
    bool queued = false;  // given to the loader already

private:
    enum class State { waiting, decoding, browser, slicing, decoded };
    void decodeHere();
    std::string path_;
    std::function<void(const std::string&)> reportError_;
    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    State state_ = State::waiting;
    DecodedPicture result_;
    std::unique_ptr<BrowserPicture> browser_;
    std::unique_ptr<PictureSlices> slices_;
    bool wanted_ = false;
};

// The time this thread has spent decoding pictures, or waiting for a
// loader thread's decode it needed, since the last call. A frame's share
// of it is what the benchmarks hold against the frame's budget.
double takeDecodeSeconds();

// Counts the time from its making to its end as this thread's decoding.
class DecodeTimer {
public:
    DecodeTimer();
    ~DecodeTimer();
    DecodeTimer(const DecodeTimer&) = delete;
    DecodeTimer& operator=(const DecodeTimer&) = delete;

private:
    uint64_t start_;
};

// A browser runs the game without threads: there the frames decode what
// waits in the queue themselves, a little each frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kLoaderThreads = false;
#else
inline constexpr bool kLoaderThreads = true;
#endif

// A small pool of loader threads. A load given to it is decoded in the
// order given, unless its texture is gone or the main thread took it first.
class PictureLoader {
public:
    PictureLoader() = default;
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    void submit(const std::shared_ptr<PictureLoad>& load);
    // Without loader threads: keeps the browser decoding the next few
    // queued pictures and makes what the engine keeps of those decoded, on
    // this thread, for about `budgetSeconds` (at least one slice, if any
    // waits); the pictures wanted for drawing first. With threads it does
    // nothing: they have the queue.
    void decodeQueued(double budgetSeconds);

private:
    void work();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<PictureLoad>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
