#include "engine/pictures/browser_pictures.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

// A decode the worker has not answered in this long is given up (the
// engine then decodes the picture itself): the game never hangs on it. The
// loader keeps only a few decodes in the worker at a time, so this is far
// beyond what a slow phone takes for one.
constexpr double kPatienceMs = 10000;

// The page keeps the decodes under way by number. The worker's own code is
// the function below, given to it as text: no file of its own to fetch or
// to keep for offline play. Its canvas is one the CPU reads (what
// getImageData needs); the picture is taken as it is in the file, without
// a colour profile applied or its alpha multiplied in.
EM_JS(int, barbershop_decode_start, (const char* path), {
    var pictures = Module["barbershopPictures"];
    if (!pictures) {
        pictures = Module["barbershopPictures"] = {next : 1, decodes : {}, worker : null};
        function decoder() {
            self.onmessage = function(e) {
                var m = e.data;
                if (typeof createImageBitmap != "function" ||
                    typeof OffscreenCanvas != "function") {
                    self.postMessage({id : m.id, unable : true});
                    return;
                }
                createImageBitmap(new Blob([m.bytes],
                                           {
                                               type:
                                                   m.type
                                           }),
                                  {premultiplyAlpha : "none", colorSpaceConversion : "none"})
                    .then(function(bitmap) {
                        var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                        var g = canvas.getContext("2d", {willReadFrequently : true});
                        g.drawImage(bitmap, 0, 0);
                        bitmap.close();
                        var data = g.getImageData(0, 0, canvas.width, canvas.height).data;
                        self.postMessage({
                            id : m.id,
                            width : canvas.width,
                            height : canvas.height,
                            pixels : data.buffer
                        },
                                         [data.buffer]);
                    })
                    .catch(
                        function(error) { self.postMessage({id : m.id, error : String(error)}); });
            };
        }
        try {
            var source = "(" + decoder.toString() + ")();";
            pictures.worker = new Worker(URL.createObjectURL(new Blob([source], {
                type:
                    "text/javascript"
            })));
            pictures.worker.onmessage = function(e) {
                var m = e.data;
                if (m.unable) pictures.worker = null;
                if (pictures.decodes[m.id]) pictures.decodes[m.id] = m;
            };
            pictures.worker.onerror = function() {
                pictures.worker = null;
                for (var id in pictures.decodes) pictures.decodes[id] = {id : id, unable : true};
            };
        } catch (error) {
            pictures.worker = null;
        }
    }
    if (!pictures.worker) return 0;
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (error) {
        return 0;
    }
    var id = pictures.next++;
    pictures.decodes[id] = {id : id, pending : true};
    pictures.worker.postMessage(
        {id : id, bytes : bytes, type : bytes[0] == 0xFF ? "image/jpeg" : "image/png"});
    return id;
});

// 0 under way, 1 ready (its size written to `size`), -1 failed.
EM_JS(int, barbershop_decode_state, (int id, int* size), {
    var m = Module["barbershopPictures"].decodes[id];
    if (!m || m.unable || m.error) return -1;
    if (m.pending) return 0;
    HEAP32[size >> 2] = m.width;
    HEAP32[(size >> 2) + 1] = m.height;
    return 1;
});

// Bytes `from` to `from + length` of the rows, to the same place after `out`.
EM_JS(void, barbershop_decode_copy, (int id, uint8_t* out, int from, int length), {
    var m = Module["barbershopPictures"].decodes[id];
    HEAPU8.set(new Uint8Array(m.pixels, from, length), out + from);
});

EM_JS(void, barbershop_decode_forget, (int id), {
    var pictures = Module["barbershopPictures"];
    if (pictures) delete pictures.decodes[id];
});

}  // namespace

BrowserPicture::BrowserPicture(const std::string& path)
    : id_(barbershop_decode_start(path.c_str())), started_(emscripten_get_now()) {}

BrowserPicture::~BrowserPicture() {
    if (id_ > 0) barbershop_decode_forget(id_);
}

BrowserPicture::State BrowserPicture::state() {
    if (id_ <= 0) return State::failed;
    int size[2] = {0, 0};
    const int s = barbershop_decode_state(id_, size);
    if (s == 0 && emscripten_get_now() - started_ < kPatienceMs) return State::pending;
    if (s <= 0) return State::failed;  // failed, or given up
    width_ = size[0];
    height_ = size[1];
    return State::ready;
}

bool BrowserPicture::copyRows(int rows) {
    if (id_ <= 0 || (!rows_ && state() != State::ready)) return false;
    if (!rows_) rows_.reset(new uint8_t[static_cast<std::size_t>(width_) * height_ * 4]);
    const int to = std::min(height_, copied_ + rows);
    barbershop_decode_copy(id_, rows_.get(), copied_ * width_ * 4, (to - copied_) * width_ * 4);
    copied_ = to;
    return copied_ >= height_;
}

std::unique_ptr<uint8_t[]> BrowserPicture::take() {
    if (!copyRows(height_)) return nullptr;
    barbershop_decode_forget(id_);
    id_ = 0;
    return std::move(rows_);
}

#else

BrowserPicture::BrowserPicture(const std::string&) {}
BrowserPicture::~BrowserPicture() = default;
BrowserPicture::State BrowserPicture::state() { return State::failed; }
bool BrowserPicture::copyRows(int) { return false; }
std::unique_ptr<uint8_t[]> BrowserPicture::take() { return nullptr; }

#endif

}  // namespace engine
