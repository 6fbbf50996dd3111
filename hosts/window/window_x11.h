// What the window host asks the X server itself, because the window library
// does not answer it (or answers wrongly for a while): whether the server
// offers direct rendering, how large the window's drawable really is, the
// frame a window manager will put around the window, and the one harmless
// error to leave unreported. Everything that
// knows X11 is in window_x11.cpp; built without X11, or with the window on
// another window system, each question answers "unknown".
#pragma once

#include "hosts/window/window_placement.h"

struct SDL_Window;

namespace hosts::window {

enum class Answer { unknown, no, yes };

namespace x11 {

// Before the window library starts: it keeps the error handler it finds and
// passes its errors on to it.
void ignoreLateWakeError();

// Whether the X server of `window` offers its clients direct rendering (DRI3
// or DRI2); unknown when the window is on no X server.
Answer directRendering(SDL_Window* window);

// The drawable's size as the X server has it; false (and nothing written)
// when the window is on no X server or the server did not say.
bool drawableSize(SDL_Window* window, int& width, int& height);

// The frame the window manager puts around `window`, asked before it is
// shown (the window manager answers within a moment, or not at all); no
// frame at all when no window manager runs. False when the window is on no
// X server or the window manager did not answer.
bool frameExtents(SDL_Window* window, FrameExtents& frame);

// Before the window library starts: from then on, when the X server goes
// away, the run ends with exit code 1 and the line that says so, after
// Xlib's own report.
void endWhenTheServerGoes();

}  // namespace x11
}  // namespace hosts::window
