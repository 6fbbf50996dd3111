// The three things the window host asks the X server itself, because the
// window library does not answer them (or answers wrongly for a while):
// whether the server offers direct rendering, how large the window's drawable
// really is, and the one harmless error to leave unreported. Everything that
// knows X11 is in window_x11.cpp; built without X11, or with the window on
// another window system, each question answers "unknown".
#pragma once

struct SDL_Window;

namespace platform {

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

}  // namespace x11
}  // namespace platform
