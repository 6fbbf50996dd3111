#include "hosts/window/window_x11.h"

#if DUSK_WITH_X11

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::x11 {

namespace {

// Xlib's handler from before ours: it prints the error and ends the program.
XErrorHandler previousXErrorHandler = nullptr;

// The window library wakes its own event wait by sending a message to the
// window over a second connection. The last key can send one just as the
// game closes the window over the first; the server may then take the close
// first, and the message fails on a window that is gone. That error is
// harmless and must not end the game with exit code 1 after a plain quit;
// every other error still goes to Xlib's handler.
extern "C" int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousXErrorHandler != nullptr ? previousXErrorHandler(display, error) : 0;
}

// The window's X display and id, asked anew each time: making an OpenGL
// renderer may remake the window.
bool xWindow(SDL_Window* window, Display*& display, ::Window& id) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return display != nullptr;
}

}  // namespace

void ignoreLateWakeError() {
    previousXErrorHandler = XSetErrorHandler(onXError);
}

Answer directRendering(SDL_Window* window) {
    Display* display = nullptr;
    ::Window id = 0;
    if (!xWindow(window, display, id)) return Answer::unknown;
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                   XQueryExtension(display, "DRI2", &opcode, &event, &error)
               ? Answer::yes
               : Answer::no;
}

bool drawableSize(SDL_Window* window, int& width, int& height) {
    Display* display = nullptr;
    ::Window id = 0;
    if (!xWindow(window, display, id)) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, id, &root, &x, &y, &w, &h, &border, &depth)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace platform::x11

#else  // built without X11: the window library's own answers are all there is

namespace platform::x11 {

void ignoreLateWakeError() {}

Answer directRendering(SDL_Window*) {
    return Answer::unknown;
}

bool drawableSize(SDL_Window*, int&, int&) {
    return false;
}

}  // namespace platform::x11

#endif
