// How the window's pictures reach the screen, chosen once at start-up.
//
// With a graphics card, the frame goes into a texture and the card enlarges
// it: the processor's work is the conversion and the upload. When the only
// OpenGL there is draws with the processor (a software rasterizer, as on a
// virtual X server), a texture path costs several times what it saves: the
// frame is then enlarged by the game's own scaler straight into the window's
// surface, which the X server copies to the screen as it is.
//
// Only X11 has such a surface of its own. On Wayland and the others the
// window library makes the window's surface a texture of a renderer itself,
// drawn by the same OpenGL: a renderer found to be a software rasterizer
// saves nothing by being dropped, so there the renderer is kept.
#pragma once

#include <string_view>

#include "hosts/window/window_x11.h"

namespace hosts::window {

enum class PresentPath { texture, surface };

// DUSK_KEEPERS_PRESENT: texture or surface overrides the choice, for a
// machine that answers wrongly and for trying both paths; anything else
// leaves the choice to the window system's answers.
enum class PresentOverride { none, texture, surface };
PresentOverride presentOverride(const char* value);

enum class WindowSystem { x11, wayland, other };
WindowSystem windowSystemNamed(std::string_view videoDriver);

// What is known before anything is drawn.
struct DisplayFacts {
    WindowSystem system = WindowSystem::other;
    Answer directRendering = Answer::unknown;  // the X server offers DRI3 or DRI2
    bool softwareRequested = false;            // LIBGL_ALWAYS_SOFTWARE is set
    PresentOverride override = PresentOverride::none;
};

// The path tried first, and whether a renderer made for it may still be
// dropped for the surface once its OpenGL renderer string is known.
struct PresentPlan {
    PresentPath first = PresentPath::texture;
    bool rendererDecides = false;
    bool operator==(const PresentPlan&) const = default;
};
PresentPlan planPresentPath(const DisplayFacts& facts);

// The renderer string of an OpenGL context: one of the software rasterizers?
bool isSoftwareRasterizer(std::string_view glRenderer);

// Under a plan whose renderer decides, with an accelerated renderer made:
// `glRenderer` is its OpenGL renderer string, empty when it is no OpenGL
// renderer (another graphics interface).
PresentPath choosePresentPath(bool acceleratedRenderer, std::string_view glRenderer);

}  // namespace hosts::window
