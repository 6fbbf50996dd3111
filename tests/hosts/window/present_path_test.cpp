// Which way the window presents, decided once at start-up from what the
// window system and OpenGL say about themselves.
#include <gtest/gtest.h>

#include "hosts/window/window_present_path.h"

namespace hosts::window {
namespace {

// Letter case does not matter, as "LLVMPIPE" shows, and the telling word may stand anywhere in the
// string. "LLVM" alone must not count: the Radeon driver names its LLVM version too, though a
// graphics card draws. An empty string is no sign of software.
TEST(PresentPath, SoftwareRasterizersAreKnownByTheirRendererStrings) {
    struct Case {
        const char* renderer;
        bool software;
    };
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

// Without acceleration the answer is the surface and the string adds nothing. With it, only a
// string known as a software rasterizer's leads to the surface; an empty one, from a renderer that
// is not OpenGL, keeps the texture.
TEST(PresentPath, TheSurfaceUnlessAGraphicsCardDraws) {
    struct Case {
        const char* name;
        bool accelerated;
        const char* glRenderer;
        PresentPath path;
    };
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

// The whole choice, from what is known before anything is drawn to the path
// a renderer's OpenGL string leaves: the plan, then, where the plan lets the
// renderer decide, the renderer's answer.
PresentPath pathTaken(const DisplayFacts& facts, const char* glRenderer) {
    // The plan is made from the display facts alone, so it cannot depend on the renderer's string
    // that follows.
    const PresentPlan plan = planPresentPath(facts);
    // A plan that starts with the surface is final whatever its second field says, since no
    // renderer is made that could be asked.
    if (plan.first == PresentPath::surface || !plan.rendererDecides) return plan.first;
    // Reached only when the plan begins with a texture and leaves the decision open, so the
    // renderer counts as accelerated and its string alone decides.
    return choosePresentPath(true, glRenderer);
}

// The rows fix which fact wins over which. An override beats everything, even a request for
// software; that request beats the window system; and only then do X11 and Wayland differ. On X11
// the renderer has a say unless direct rendering is refused, while on Wayland and any other system
// the texture stands without asking it.
TEST(PresentPath, PlannedFromTheWindowSystemBeforeAnythingIsDrawn) {
    constexpr auto x11 = WindowSystem::x11;
    constexpr auto wayland = WindowSystem::wayland;
    constexpr auto texture = PresentPath::texture;
    constexpr auto surface = PresentPath::surface;
    constexpr const char* llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    constexpr const char* card = "Mesa Intel(R) UHD Graphics 620";
    struct Case {
        const char* name;
        // Facts a row leaves out keep their defaults, so a row names only what matters to it. An X
        // server with no answer about direct rendering is planned like one that said yes.
        DisplayFacts facts;
        // The path to begin with, then whether the renderer's string may still change it.
        PresentPlan plan;
        const char* glRenderer;  // what a renderer would say, where one is made
        PresentPath taken;
    };
    // The third row shows both steps: direct rendering is offered, so the plan is {texture, true};
    // then the renderer calls itself llvmpipe, and the path taken is the surface.
    const Case cases[] = {
        {"a virtual X server",
         {.system = x11, .directRendering = Answer::no},
         {surface, false},
         llvmpipe,
         surface},
        {"an X server with a graphics card",
         {.system = x11, .directRendering = Answer::yes},
         {texture, true},
         card,
         texture},
        {"an X server offering direct rendering to a software rasterizer",
         {.system = x11, .directRendering = Answer::yes},
         {texture, true},
         llvmpipe,
         surface},
        {"an X server that was not asked", {.system = x11}, {texture, true}, llvmpipe, surface},
        {"software asked for",
         {.system = x11, .directRendering = Answer::yes, .softwareRequested = true},
         {surface, false},
         card,
         surface},
        {"texture forced on a software rasterizer",
         {.system = x11, .directRendering = Answer::no, .override = PresentOverride::texture},
         {texture, false},
         llvmpipe,
         texture},
        {"texture forced with software asked for",
         {.system = x11, .softwareRequested = true, .override = PresentOverride::texture},
         {texture, false},
         llvmpipe,
         texture},
        {"surface forced on a graphics card",
         {.system = x11, .directRendering = Answer::yes, .override = PresentOverride::surface},
         {surface, false},
         card,
         surface},
        // Wayland's window surface is itself a texture of a renderer: the one
        // made first is kept, whatever draws it.
        {"Wayland with a software rasterizer",
         {.system = wayland},
         {texture, false},
         llvmpipe,
         texture},
        {"Wayland with a graphics card", {.system = wayland}, {texture, false}, card, texture},
        {"Wayland with software asked for",
         {.system = wayland, .softwareRequested = true},
         {surface, false},
         llvmpipe,
         surface},
        {"Wayland with the surface forced",
         {.system = wayland, .override = PresentOverride::surface},
         {surface, false},
         card,
         surface},
        {"another window system",
         {.system = WindowSystem::other},
         {texture, false},
         llvmpipe,
         texture},
    };
    for (const Case& c : cases) {
        // The plan is checked apart from the path taken because different plans can end alike:
        // with llvmpipe both {surface, false} and {texture, true} lead to the surface, but only
        // the second needs a renderer to find out.
        EXPECT_EQ(planPresentPath(c.facts), c.plan) << c.name;
        EXPECT_EQ(pathTaken(c.facts, c.glRenderer), c.taken) << c.name;
    }
}

// Unlike the renderer strings, the words must match in full and in letter case: "Texture" and
// "texture " with its trailing space count as no override. A null pointer, for a value that is not
// set, is a valid input and also gives none.
TEST(PresentPath, TheOverrideIsReadFromItsExactWords) {
    struct Case {
        const char* value;
        PresentOverride override;
    };
    const Case cases[] = {
        {"texture", PresentOverride::texture}, {"surface", PresentOverride::surface},
        {nullptr, PresentOverride::none},      {"", PresentOverride::none},
        {"Texture", PresentOverride::none},    {"texture ", PresentOverride::none},
        {"gl", PresentOverride::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(presentOverride(c.value), c.override) << (c.value ? c.value : "(not set)");
}

// Names match exactly, so "X11" in capitals is another system, and so is an empty name. By the
// plan above such a system gets the texture with no question to the renderer.
TEST(PresentPath, WindowSystemsAreKnownByTheirDriverNames) {
    EXPECT_EQ(windowSystemNamed("x11"), WindowSystem::x11);
    EXPECT_EQ(windowSystemNamed("wayland"), WindowSystem::wayland);
    for (const char* other : {"kmsdrm", "offscreen", "", "X11"})
        EXPECT_EQ(windowSystemNamed(other), WindowSystem::other) << other;
}

}  // namespace
}  // namespace hosts::window
