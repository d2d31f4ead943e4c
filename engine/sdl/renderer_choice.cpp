#include "engine/sdl/renderer_choice.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/switches.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The renderer WebGL names on a canvas of its own (the same name SDL's
// renderer would read on the game's canvas), or null without WebGL. The
// context is let go at once: browsers allow a page only a few.
EM_JS(char*, barbershop_webgl_renderer, (), {
    var gl = null;
    try {
        gl = document.createElement("canvas").getContext("webgl");
    } catch (e) {
        gl = null;
    }
    if (!gl) return 0;
    var name = String(gl.getParameter(gl.RENDERER) || "");
    var lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});

// A clone of the canvas without its context, in its place and as the one
// SDL draws on.
EM_JS(void, barbershop_fresh_canvas, (), {
    var old = Module["canvas"];
    if (!old || !old.parentNode) return;
    var canvas = old.cloneNode(false);
    old.parentNode.replaceChild(canvas, old);
    Module["canvas"] = canvas;
});
#endif

namespace engine::sdl {

namespace {

// A renderer asked for by name, or the measure switched off, leaves the
// choice to SDL.
bool freeToChoose() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return (asked == nullptr || asked[0] == '\0') && !isSwitchedOff("software-gl");
}

#ifndef __EMSCRIPTEN__
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The OpenGL renderer string of the context current now, or "".
std::string currentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool drawsWithSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || info.name == nullptr) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;  // opengl, opengles2
    return isSoftwareRasteriser(currentGlRenderer().c_str());
}
#endif

// Without a GPU device node OpenGL can only be a software rasteriser: no
// need to load it (its compiler alone stays resident at some 45 MB, with
// its threads) to find out. Mesa can also be told to rasterise in software.
bool noGpu() {
#ifdef __linux__
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && std::atoi(soft) != 0)
        return true;
    if (const char* driver = std::getenv("GALLIUM_DRIVER"); driver && isSoftwareRasteriser(driver))
        return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    // The window's own pixels, put straight on the screen: otherwise SDL
    // would show them through OpenGL, the very rasteriser left behind.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool isSoftwareRasteriser(const char* glRenderer) {
    if (glRenderer == nullptr) return false;
    std::string name = glRenderer;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    const bool free = freeToChoose();
    if (free && noGpu()) return softwareRenderer(window);
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#ifndef __EMSCRIPTEN__
    // (A browser's canvas could take no other context now: there the choice
    // was made before the window, by browserDrawsInSoftware.)
    if (r != nullptr && free && drawsWithSoftwareGl(r)) {
        SDL_DestroyRenderer(r);
        r = softwareRenderer(window);
    }
#endif
    if (r == nullptr) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return r;
}

bool browserDrawsInSoftware() {
#ifdef __EMSCRIPTEN__
    if (!freeToChoose()) return false;
    char* name = barbershop_webgl_renderer();
    if (name == nullptr) return true;
    const bool software = isSoftwareRasteriser(name);
    std::free(name);
    return software;
#else
    return false;
#endif
}

void freshBrowserCanvas() {
#ifdef __EMSCRIPTEN__
    barbershop_fresh_canvas();
#endif
}

}  // namespace engine::sdl
