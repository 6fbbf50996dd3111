/*
 * Changes the X input focus and fakes key events over one connection, opened on first use and
 * kept; focusGameWindow relies on the window id that findGameWindow stored.
 */
#include "tests/e2e/window_focus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace test {

namespace {

Display* connection = nullptr;  // the test's own, beside the window library's
Window gameWindow = 0;

void connect() {
    if (connection == nullptr) connection = XOpenDisplay(nullptr);
}

void setFocus(Window window, int revertTo) {
    connect();
    if (connection == nullptr) return;
    XSetInputFocus(connection, window, revertTo, CurrentTime);
    // Waits until the server has handled the request, where a flush would only send it.
    XSync(connection, False);
}

}  // namespace

bool findGameWindow() {
    gameWindow = 0;
    for (Uint32 id = 1; id < 64 && gameWindow == 0; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_SysWMinfo info;
        // SDL_GetWindowWMInfo fails unless the caller has filled in the version.
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
            info.subsystem == SDL_SYSWM_X11)
            gameWindow = info.info.x11.window;
    }
    return gameWindow != 0;
}

void focusGameWindow() {
    setFocus(gameWindow, RevertToParent);
}

void takeFocusAway() {
    // With the focus on None, the server discards keystrokes until a new focus is set.
    setFocus(None, RevertToNone);
}

void pressRightArrow(bool down) {
    connect();
    if (connection == nullptr) return;
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, XK_Right), down ? True : False,
                      CurrentTime);
    XFlush(connection);
}

}  // namespace test
