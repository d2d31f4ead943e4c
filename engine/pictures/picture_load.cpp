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

#include "engine/pictures/opaque_parts.h"
#include "engine/pictures/picture_formats.h"

namespace engine {

namespace {

constexpr int kMaxSide = 8192;

// Rows are gathered into bands of this many rows, then neighbours are joined
// while joining wastes few pixels: a band is a draw call of its own, worth
// it only for a real saving.
constexpr int kBandRows = 16;
constexpr long kSmallWaste = 1024;  // pixels

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwDeleter>;

long area(const PixelRect& r) { return static_cast<long>(r.width) * r.height; }

PixelRect joined(const PixelRect& a, const PixelRect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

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

std::vector<PixelRect> bandsOf(const std::vector<int>& rowMin, const std::vector<int>& rowMax) {
    const int rows = static_cast<int>(rowMin.size());
    std::vector<PixelRect> chunks;
    for (int top = 0; top < rows; top += kBandRows) {
        int minX = 0, maxX = -1, first = -1, last = -1;
        for (int y = top; y < std::min(rows, top + kBandRows); ++y) {
            if (rowMin[y] > rowMax[y]) continue;
            minX = first < 0 ? rowMin[y] : std::min(minX, rowMin[y]);
            maxX = first < 0 ? rowMax[y] : std::max(maxX, rowMax[y]);
            if (first < 0) first = y;
            last = y;
        }
        if (first >= 0) chunks.push_back({minX, first, maxX - minX + 1, last - first + 1});
    }
    std::vector<PixelRect> bands;
    for (const PixelRect& c : chunks) {
        if (!bands.empty()) {
            PixelRect& current = bands.back();
            const PixelRect both = joined(current, c);
            if (area(both) - area(current) - area(c) <= kSmallWaste) {
                current = both;
                continue;
            }
        }
        bands.push_back(c);
    }
    return bands;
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
    const SDL_Surface& s = *rgba;
    auto bytesOf = [&s](int y) { return static_cast<const uint8_t*>(s.pixels) + y * s.pitch; };
    out.ok = true;
    out.width = s.w;
    out.height = s.h;
    std::vector<int> rowMin(static_cast<std::size_t>(s.h), s.w),
        rowMax(static_cast<std::size_t>(s.h), -1);
    for (int y = 0; y < s.h; ++y) {
        const uint8_t* r = bytesOf(y);
        int first = s.w, last = -1;
        for (int x = 0; x < s.w; ++x) {
            if (r[4 * x + 3] == 0) continue;
            first = std::min(first, x);
            last = x;
        }
        rowMin[y] = first;
        rowMax[y] = last;
    }
    out.bands = bandsOf(rowMin, rowMax);
    std::size_t count = 0;
    for (const PixelRect& b : out.bands) {
        out.trim = count ? joined(out.trim, b) : b;
        count += static_cast<std::size_t>(area(b));
    }
    // RGBA8888 words: red in the high byte.
    std::vector<uint32_t> words(count);
    uint32_t* to = words.data();
    for (const PixelRect& b : out.bands) {
        for (int y = b.y; y < b.y + b.height; ++y) {
            const uint8_t* p = bytesOf(y) + 4 * b.x;
            for (int x = 0; x < b.width; ++x, p += 4)
                *to++ = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        }
    }
    // Opaque when the bands fill the trim rectangle with full-alpha pixels:
    // drawing the rectangle unblended then shows exactly the picture.
    out.opaque =
        count > 0 && count == static_cast<std::size_t>(area(out.trim)) &&
        std::all_of(words.begin(), words.end(), [](uint32_t p) { return (p & 0xFF) == 0xFF; });
    out.opaqueParts = opaquePartsOf(static_cast<const uint8_t*>(s.pixels), s.pitch, out.trim);
    out.uniform = count > 1 && std::all_of(words.begin(), words.end(),
                                           [first = words[0]](uint32_t p) { return p == first; });
    if (out.uniform) {
        words.resize(1);
        out.pixels = PixelStore(std::move(words));
    } else {
        // In the fewest bytes: runs of one colour, for most of them.
        out.pixels = PixelStore::smallest(std::move(words));
    }
    if (out.bands.size() == 1) out.bands.clear();  // one band is the trim rectangle itself
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    return out;
}

// Loads --------------------------------------------------------------------------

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
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    while (!queue_.empty()) {
        const std::shared_ptr<PictureLoad> load = queue_.front().lock();
        queue_.pop_front();
        if (!load || load->isDecoded()) continue;
        load->decodeOnWorker();
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= budgetSeconds)
            return;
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

bool Texture::loadIfReady() {
    if (!pending_) return true;
    if (!pending_->isDecodedWell()) return false;
    load();
    return true;
}

}  // namespace engine
