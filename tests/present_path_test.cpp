// Which way the window presents, decided once at start-up from what the
// window system and OpenGL say about themselves.
#include <gtest/gtest.h>

#include "hosts/window/window_present_path.h"

namespace platform {
namespace {

// Each row pairs a renderer string with the verdict expected of isSoftwareRasterizer, which works
// from that text alone.
TEST(PresentPath, SoftwareRasterizersAreKnownByTheirRendererStrings) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // LLVMPIPE in capitals must match just as llvmpipe does, so letter case cannot matter. The
    // radeonsi row names LLVM 15.0.6 as well yet counts as hardware, so a match on "LLVM" alone
    // would fail here.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

// The texture path takes both an accelerated renderer and a renderer string that names no software
// rasterizer.
TEST(PresentPath, TheSurfaceUnlessAGraphicsCardDraws) {
    struct Case {
        const char* name;
        bool accelerated;
        const char* glRenderer;
        PresentPath path;
    };
    // The llvmpipe and softpipe rows have accelerated set and still expect the surface, so that
    // flag cannot decide alone.
    const Case cases[] = {
        {"a graphics card", true, "Mesa Intel(R) UHD Graphics 620", PresentPath::texture},
        {"another graphics interface than OpenGL", true, "", PresentPath::texture},
        {"OpenGL drawn by the processor", true, "llvmpipe (LLVM 15.0.6, 256 bits)",
         PresentPath::surface},
        {"the slowest software rasterizer", true, "softpipe", PresentPath::surface},
        {"no accelerated renderer at all", false, "", PresentPath::surface},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choosePresentPath(c.accelerated, c.glRenderer), c.path) << c.name;
}

// False here does not promise a graphics card, only that these facts leave the question open.
TEST(PresentPath, AnXServerWithoutDirectRenderingNeedsNoOpenGlToKnow) {
    struct Case {
        const char* name;
        DisplayFacts facts;
        bool softwareOnly;
    };
    // A request for software wins even where direct rendering is present. Fields a row leaves out
    // keep the defaults DisplayFacts gives them.
    const Case cases[] = {
        {"a virtual X server", {.x11 = true, .directRendering = false}, true},
        {"an X server with a graphics card", {.x11 = true, .directRendering = true}, false},
        {"software asked for",
         {.x11 = true, .directRendering = true, .softwareRequested = true},
         true},
        {"another window system: ask a renderer", {.x11 = false}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(openGlIsSoftwareOnly(c.facts), c.softwareOnly) << c.name;
}

}  // namespace
}  // namespace platform
