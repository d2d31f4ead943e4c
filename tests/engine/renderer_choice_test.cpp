// Which renderer the window gets: the OpenGL names that mean no GPU, and
// the switches that turn the engine's measures off one at a time.

#include "engine/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/switches.h"

namespace {

TEST(RendererChoice, OnlySoftwareRasterisersAreLeftForSdlsOwnRenderer) {
    struct Case {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"llvmpipe, or similar", true},  // what a browser's WebGL says of it
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::sdl::isSoftwareRasteriser(c.glRenderer), c.software)
            << (c.glRenderer ? c.glRenderer : "(none)");
    }
}

TEST(Switches, EachMeasureNamedInTheListIsOffAndNoOther) {
    struct Case {
        const char* list;  // null: unset
        bool softwareGlOff, changedPartOff;
    } cases[] = {
        {nullptr, false, false},
        {"", false, false},
        {"software-gl", true, false},
        {"changed-part,software-gl", true, true},
        {"software-gl-x,changed", false, false},  // whole names only
        {",changed-part,", false, true},
    };
    for (const Case& c : cases) {
        if (c.list)
            setenv("BARBERSHOP_OFF", c.list, 1);
        else
            unsetenv("BARBERSHOP_OFF");
        EXPECT_EQ(engine::isSwitchedOff("software-gl"), c.softwareGlOff) << (c.list ? c.list : "-");
        EXPECT_EQ(engine::isSwitchedOff("changed-part"), c.changedPartOff)
            << (c.list ? c.list : "-");
    }
    unsetenv("BARBERSHOP_OFF");
}

}  // namespace
