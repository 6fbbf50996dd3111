// How the window's pictures reach the screen, chosen once at start-up.
//
// With a graphics card, the frame goes into a texture and the card enlarges
// it: the processor's work is the conversion and the upload. When the only
// OpenGL there is draws with the processor (a software rasterizer, as on a
// virtual X server), a texture path costs several times what it saves: the
// frame is then enlarged by the game's own scaler straight into the window's
// surface, which the window system copies to the screen as it is.
#pragma once

#include <string_view>

namespace platform {

enum class PresentPath { texture, surface };

// What the window system says before any OpenGL is loaded.
struct DisplayFacts {
    bool x11 = false;                // the window is on an X server
    bool directRendering = false;    // that server offers DRI3 or DRI2 to its clients
    bool softwareRequested = false;  // LIBGL_ALWAYS_SOFTWARE is set
};

// True when OpenGL here can only be a software rasterizer, so that no
// renderer needs to be made to find out.
bool openGlIsSoftwareOnly(const DisplayFacts& facts);

// The renderer string of an OpenGL context: one of the software rasterizers?
bool isSoftwareRasterizer(std::string_view glRenderer);

// With an accelerated renderer made: `glRenderer` is its OpenGL renderer
// string, empty when it is no OpenGL renderer (another graphics interface).
PresentPath choosePresentPath(bool acceleratedRenderer, std::string_view glRenderer);

}  // namespace platform
