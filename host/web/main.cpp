// The game in a browser: the window session driven by the browser's frames
// (no blocking loop), options from the page's URL, the store kept in
// IndexedDB (the keys this game writes merged into what the browser holds,
// by pre.js), the files as the page fetches them, and the hooks the page
// uses (see host/web/pre.js and the page).

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/core.h"
#include "engine/sdl/sdl_engine.h"
#include "game/kit/scene_map.h"
#include "game/road/road.h"
#include "game/shell/game_application.h"
#include "host/common/command_line.h"
#include "host/common/host_output.h"
#include "host/web/arrivals.h"
#include "host/web/url_options.h"

namespace {

// pre.js makes the device; each record written to it is one console.log.
constexpr const char* kTraceDevice = "/dev/barbershop-trace";
constexpr const char* kAssets = "/assets";
constexpr const char* kData = "/data";  // mounted on IndexedDB by pre.js

std::unique_ptr<engine::sdl::WindowSession> session;
bool storeWritten = false;

// The URL's parameters as "LENGTH:TEXT" pieces, key and value in turn, and
// their length in bytes: a parameter may hold any character, a NUL too.
EM_JS(char*, barbershop_url_parameters, (int* length), {
    var text = "";
    new URLSearchParams(location.search).forEach(function(value, key) {
        text += lengthBytesUTF8(key) + ":" + key + lengthBytesUTF8(value) + ":" + value;
    });
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    HEAP32[length >> 2] = size - 1;
    return out;
});

EM_JS(void, barbershop_scene_shown, (const char* name), {
    if (Module["onBarbershopScene"]) Module["onBarbershopScene"](UTF8ToString(name));
});

// For a page that measures its frames (the browser tests' benchmark).
EM_JS(void, barbershop_frame_done, (double decodeMs), {
    if (Module["onBarbershopFrame"]) Module["onBarbershopFrame"](decodeMs);
});

// The art's size in pixels (one a design point), for the canvas's buffer
// (canvas_pixels.js).
EM_JS(void, barbershop_art_size, (double width, double height),
      { Module["barbershopArt"] = {width : width, height : height}; });

EM_JS(void, barbershop_ended, (), {
    if (Module["onBarbershopEnd"]) Module["onBarbershopEnd"]();
});

// pre.js keeps the keys this game wrote until they are saved.
EM_JS(void, barbershop_store_written, (const char* key, int value),
      { barbershopStore.written(UTF8ToString(key), value); });

EM_JS(void, barbershop_save_store, (), { barbershopStore.save(); });

// The page's onAbort shows the failure (the reason is on the console).
EM_JS(void, barbershop_cannot_start, (),
      { abort("the game could not open its window (the console says why)"); });

// The same options as the desktop's command line, with its rules: the
// scene names come from the road, and a customer's scene shows him.
host::CommandLine urlOptions() {
    game::useTheRoad();
    int length = 0;
    char* packed = barbershop_url_parameters(&length);
    const std::string text(packed, static_cast<std::size_t>(length));
    std::free(packed);
    host::CommandLine options = host::web::optionsFromUrl(
        host::web::splitParameters(text), game::sceneNames(), kTraceDevice,
        [](const std::string& message) { host::printError(message); });
    host::presetCustomer(options, game::customerOfScene(options.scene));
    return options;
}

void onEvent(const engine::CoreEvent& event) {
    // Log lines and host messages are news, not warnings: the page shows
    // what goes to stdout at the console's info level, stderr as warnings.
    host::printEvent(event, stdout);
    if (event.type == "scene") barbershop_scene_shown(event.name.c_str());
    if (event.type == "store") {
        barbershop_store_written(event.name.c_str(), event.value);
        storeWritten = true;
    }
}

// Opens the window; null after the reason went to the console.
std::unique_ptr<engine::sdl::WindowSession> openSession() {
    const host::CommandLine options = urlOptions();
    engine::sdl::WindowOptions window;
    window.app = game::appInfo();
    barbershop_art_size(window.app.designSize.x, window.app.designSize.y);
    window.assetsDir = kAssets;
    window.dataDir = kData;
    window.arrivals = std::make_shared<host::web::PageArrivals>();
    window.tracePath = options.tracePath;
    window.onEvent = onEvent;
    window.onError = [](const std::string& message) { host::printError(message); };
    window.onFrameDone = [](const engine::sdl::FrameWork& work) {
        barbershop_frame_done(work.decodeSeconds * 1000);
    };
    auto start = [&options](engine::EngineCore& core) -> engine::Application& {
        for (const auto& setting : options.settings) {
            core.store().setInt(setting.key, setting.value);
        }
        game::GameApplication& app = game::nativeStart();
        if (!options.scene.empty()) app.setFirstScene(options.scene);
        return app;
    };
    return engine::sdl::WindowSession::open(window, start);
}

void stop() {
    emscripten_cancel_main_loop();
    session.reset();
    barbershop_ended();
}

// The browser calls this before each repaint. The window is opened in the
// first call: SDL sets the frames' pace as it makes the renderer, which it
// can only do once there are frames.
void frame() {
    if (!session && !(session = openSession())) {
        emscripten_cancel_main_loop();
        barbershop_cannot_start();
        return;
    }
    const bool going = session->step();
    // One save for all the writes of a frame.
    if (storeWritten) barbershop_save_store();
    storeWritten = false;
    if (!going) stop();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void barbershop_back_key() {
    if (session) session->backKey();
}

// For pre.js, inside the browser's transaction: the store file as the
// browser holds it now with this game's changes applied (by the rules of
// every store write), in a buffer it frees.
extern "C" EMSCRIPTEN_KEEPALIVE char* barbershop_store_merged(const char* kept, int keptSize,
                                                              const char* changes, int changesSize,
                                                              int* mergedSize) {
    const std::string merged =
        engine::mergedStoreText(std::string_view(kept, static_cast<std::size_t>(keptSize)),
                                std::string_view(changes, static_cast<std::size_t>(changesSize)));
    char* out = static_cast<char*>(std::malloc(merged.size() + 1));
    if (out == nullptr) return nullptr;
    std::memcpy(out, merged.data(), merged.size());
    *mergedSize = static_cast<int>(merged.size());
    return out;
}

int main() {
    // Returns at once; the frames go on.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
