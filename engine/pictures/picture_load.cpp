// Pictures: what a file's header says, decoding and trimming into bands, and
// the loader threads that decode ahead of the first frame.

#include "engine/pictures/picture_load.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <array>
#include <utility>

#include "engine/pictures/picture_formats.h"
#include "engine/pictures/picture_slices.h"

namespace engine {

namespace {

constexpr int kMaxSide = 8192;
constexpr std::size_t kBrowserDecodes = 6;
constexpr int kCopyRows = 64;  // rows of the browser's pixels copied a step

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwDeleter>;

uint32_t bigEndian(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

bool readExactly(SDL_RWops* rw, uint8_t* out, std::size_t n) {
    return SDL_RWread(rw, out, 1, n) == n;
}

PictureHeader pngHeader(SDL_RWops* rw) {
    // Signature (8), IHDR length (4), "IHDR", width, height.
    std::array<uint8_t, 24> b{};
    PictureHeader h;
    if (!readExactly(rw, b.data(), b.size()) ||
        std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return h;  // not a PNG after all: let the decoder say what it is
    h.kind = PictureHeader::sized;
    h.width = static_cast<int>(bigEndian(&b[16], 4));
    h.height = static_cast<int>(bigEndian(&b[20], 4));
    return h;
}

// The size sits in the first start-of-frame segment; the segments before it
// are skipped by their lengths.
PictureHeader jpegHeader(SDL_RWops* rw) {
    PictureHeader h;
    SDL_RWseek(rw, 2, RW_SEEK_SET);
    for (int segments = 0; segments < 1000; ++segments) {
        uint8_t marker[2];
        if (!readExactly(rw, marker, 2) || marker[0] != 0xFF) return h;
        while (marker[1] == 0xFF) {  // fill bytes
            if (!readExactly(rw, &marker[1], 1)) return h;
        }
        const uint8_t m = marker[1];
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (m == 0xD9 || m == 0xDA) return h;  // end of image, or the data began: no size
        uint8_t length[2];
        if (!readExactly(rw, length, 2)) return h;
        const int bytes = static_cast<int>(bigEndian(length, 2)) - 2;
        const bool startOfFrame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (startOfFrame) {
            uint8_t frame[5];
            if (bytes < 5 || !readExactly(rw, frame, 5)) return h;
            h.kind = PictureHeader::sized;
            h.height = static_cast<int>(bigEndian(&frame[1], 2));
            h.width = static_cast<int>(bigEndian(&frame[3], 2));
            return h;
        }
        if (bytes < 0 || SDL_RWseek(rw, bytes, RW_SEEK_CUR) < 0) return h;
    }
    return h;
}

thread_local double decodeSecondsHere = 0;
thread_local int decodeTimers = 0;  // nested ones count once, in the outermost

// The cores this process may use (a CPU affinity mask can leave it fewer
// than the machine has).
unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

double takeDecodeSeconds() { return std::exchange(decodeSecondsHere, 0.0); }

DecodeTimer::DecodeTimer() : start_(SDL_GetPerformanceCounter()) { ++decodeTimers; }

DecodeTimer::~DecodeTimer() {
    if (--decodeTimers > 0) return;
    decodeSecondsHere += static_cast<double>(SDL_GetPerformanceCounter() - start_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool pictureSizeInRange(int w, int h, std::string& error) {
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) return true;
    error = "size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
    return false;
}

PictureHeader readPictureHeader(const std::string& path) {
    RwPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) return {PictureHeader::unreadable, 0, 0, SDL_GetError()};
    uint8_t magic[8] = {};
    if (!readExactly(rw.get(), magic, 8)) return {};
    SDL_RWseek(rw.get(), 0, RW_SEEK_SET);
    constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(magic, magic + 8, kPng)) return pngHeader(rw.get());
    if (magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return jpegHeader(rw.get());
    return {};
}

DecodedPicture decodePicture(const std::string& path) {
    DecodedPicture out;
    SurfacePtr loaded(loadPngOrJpeg(path, out.error));
    if (!loaded) return out;
    if (!pictureSizeInRange(loaded->w, loaded->h, out.error)) return out;
    // Bytes red, green, blue, alpha: what the PNG decoder gives already, so
    // most pictures need no conversion of their own.
    SurfacePtr converted;
    SDL_Surface* rgba = loaded.get();
    if (rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) {
            out.error = SDL_GetError();
            return out;
        }
        rgba = converted.get();
    }
    if (SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) != 0) {
        out.error = SDL_GetError();
        return out;
    }
    PictureSlices slices(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    slices.run(nullptr);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    return slices.take();
}

// Loads --------------------------------------------------------------------------

PictureLoad::PictureLoad(std::string path, std::function<void(const std::string&)> reportError)
    : path_(std::move(path)), reportError_(std::move(reportError)) {}

PictureLoad::~PictureLoad() = default;

void PictureLoad::start() {
    if (state_ != State::waiting) return;
    browser_ = std::make_unique<BrowserPicture>(path_);
    state_ = State::browser;
}

bool PictureLoad::advance(const std::function<bool()>& more) {
    if (state_ == State::browser) {
        const BrowserPicture::State s = browser_->state();
        if (s == BrowserPicture::State::pending) return false;
        std::string error;
        if (s == BrowserPicture::State::failed ||
            !pictureSizeInRange(browser_->width(), browser_->height(), error)) {
            decodeHere();
            return true;
        }
        while (!browser_->copyRows(kCopyRows)) {
            if (!more()) return false;
        }
        const int w = browser_->width(), h = browser_->height();
        slices_ = std::make_unique<PictureSlices>(browser_->take(), w, h);
        browser_.reset();
        state_ = State::slicing;
        if (!more()) return false;
    }
    if (state_ == State::slicing && slices_->run(more)) {
        result_ = slices_->take();
        slices_.reset();
        state_ = State::decoded;
    }
    return state_ == State::decoded;
}

// The engine's own decoder, all at once: where the browser's could not, or
// when the result is needed before it can come.
void PictureLoad::decodeHere() {
    browser_.reset();
    slices_.reset();
    result_ = decodePicture(path_);
    state_ = State::decoded;
}

void PictureLoad::decodeOnWorker() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::waiting) return;
        state_ = State::decoding;
    }
    DecodedPicture result = decodePicture(path_);
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    state_ = State::decoded;
    decoded_.notify_all();
}

DecodedPicture PictureLoad::take() {
    const DecodeTimer timer;
    if (!kLoaderThreads && state_ != State::decoded) {
        if (state_ != State::slicing || !slices_->run(nullptr)) {
            decodeHere();
        } else {
            result_ = slices_->take();
            slices_.reset();
            state_ = State::decoded;
        }
    }
    std::unique_lock lock(mutex_);
    if (state_ == State::waiting) {
        state_ = State::decoding;
        lock.unlock();
        DecodedPicture result = decodePicture(path_);
        lock.lock();
        result_ = std::move(result);
        state_ = State::decoded;
    }
    decoded_.wait(lock, [this] { return state_ == State::decoded; });
    return std::move(result_);
}

bool PictureLoad::isDecoded() const {
    std::lock_guard lock(mutex_);
    return state_ == State::decoded;
}

bool PictureLoad::isDecodedWell() const {
    std::lock_guard lock(mutex_);
    return state_ == State::decoded && result_.ok;
}

// Loader threads -------------------------------------------------------------------

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void PictureLoader::submit(const std::shared_ptr<PictureLoad>& load) {
    if (!load) return;
    {
        std::lock_guard lock(mutex_);
        if (!kLoaderThreads) {
            if (load->queued) return;
            load->queued = true;
            if (queue_.empty()) IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
            queue_.push_back(load);
            return;
        }
        if (threads_.empty()) {
            // Decoders need their libraries set up once, before threads race to it.
            IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
            // Leave a core for the frames; two threads are plenty for a scene.
            const unsigned cores = usableCores();
            const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
            for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
        }
        queue_.push_back(load);
    }
    wake_.notify_one();
}

void PictureLoader::decodeQueued(double budgetSeconds) {
    if (kLoaderThreads) return;
    const DecodeTimer timer;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto more = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency < budgetSeconds;
    };
    std::erase_if(queue_, [](const std::weak_ptr<PictureLoad>& weak) {
        const std::shared_ptr<PictureLoad> load = weak.lock();
        return !load || load->isDecoded();
    });
    std::stable_partition(queue_.begin(), queue_.end(), [](const std::weak_ptr<PictureLoad>& weak) {
        const std::shared_ptr<PictureLoad> load = weak.lock();
        return load && load->wanted();
    });
    // The browser decodes a few at once, ahead of the slices: more would
    // only hold their pixels longer.
    std::size_t inFlight = 0;
    for (const auto& weak : queue_) {
        if (inFlight++ >= kBrowserDecodes) break;
        if (const auto load = weak.lock()) load->start();
    }
    for (const auto& weak : queue_) {
        const std::shared_ptr<PictureLoad> load = weak.lock();
        if (load && !load->isDecoded()) load->advance(more);
        if (!more()) return;
    }
}

void PictureLoader::work() {
    // Decoding ahead uses the time the frames leave over: a frame that needs
    // the core gets it first.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    for (;;) {
        std::shared_ptr<PictureLoad> load;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            load = queue_.front().lock();
            queue_.pop_front();
        }
        if (load) load->decodeOnWorker();
    }
    // SDL keeps per-thread data (the last error) that only its own threads free.
    SDL_TLSCleanup();
}

// Texture --------------------------------------------------------------------------

void Texture::load() {
    if (!pending_) return;
    // Without loader threads the frames make pictures a slice at a time: one
    // not made yet is drawn as nothing until it is, and goes first.
    if (!kLoaderThreads && !pending_->isDecoded()) {
        pending_->want();
        return;
    }
    const std::shared_ptr<PictureLoad> load = std::move(pending_);
    pending_ = nullptr;
    DecodedPicture d = load->take();
    if (d.ok && (d.width != width || d.height != height)) {
        d.ok = false;
        d.error = "its pixels do not match the size its header gives";
    }
    if (!d.ok) {
        load->reportError("cannot load picture " + file + ": " + d.error);
        return;
    }
    applyDecoded(*this, d);
}

void applyDecoded(Texture& t, DecodedPicture& d) {
    t.width = d.width;
    t.height = d.height;
    t.trim = d.trim;
    t.bands = std::move(d.bands);
    t.opaque = d.opaque;
    t.uniform = d.uniform;
    t.opaqueParts = std::move(d.opaqueParts);
    t.pixels = std::move(d.pixels);
}

bool Texture::isDecoded() const { return !pending_ || pending_->isDecoded(); }

bool Texture::loadIfReady() {
    if (!pending_) return true;
    if (!pending_->isDecodedWell()) return false;
    load();
    return true;
}

}  // namespace engine
