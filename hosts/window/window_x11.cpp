#include "hosts/window/window_x11.h"

#if DUSK_WITH_X11

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "hosts/window/window_messages.h"
#include "platform/seam/host.h"

namespace hosts::window::x11 {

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
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return display != nullptr;
}

// An error while asking a window that may be gone: noted, not reported.
XErrorHandler previousWhileAsking = nullptr;
bool askingFailed = false;

extern "C" int onErrorWhileAsking(Display*, XErrorEvent*) {
    askingFailed = true;
    return 0;
}

// How long the window manager may take to say what frame it will put around
// the window: it answers at once when it runs at all.
constexpr auto frameAnswerWait = std::chrono::milliseconds(300);

// The property's 32-bit values, as many as `count`; false when it has fewer.
bool cardinals(Display* display, ::Window window, Atom property, long* values, long count) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read =
        XGetWindowProperty(display, window, property, 0, count, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success;
    const bool enough =
        read && data != nullptr && format == 32 && items >= static_cast<unsigned long>(count);
    if (enough)
        for (long i = 0; i < count; ++i) values[i] = reinterpret_cast<long*>(data)[i];
    if (data != nullptr) XFree(data);
    return enough;
}

// The X server that went away, for the line said at the program's end.
std::string goneServer;
XIOErrorHandler previousIOErrorHandler = nullptr;

void sayTheServerWent() {
    platform::writeErrorLine(lostDisplayLine("the X server " + goneServer));
}

// Xlib reports the lost connection in its own words and ends the program;
// the game's line follows, saying why it stopped. Nothing can be shown or
// closed any more.
extern "C" int onServerGone(Display* display) {
    if (goneServer.empty()) {
        const char* name = DisplayString(display);
        goneServer = name != nullptr && name[0] != '\0' ? name : "of the window";
        std::atexit(sayTheServerWent);
    }
    if (previousIOErrorHandler != nullptr) previousIOErrorHandler(display);
    std::exit(1);
}

}  // namespace

void endWhenTheServerGoes() {
    previousIOErrorHandler = XSetIOErrorHandler(onServerGone);
}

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

bool frameExtents(SDL_Window* window, FrameExtents& frame) {
    Display* display = nullptr;
    ::Window id = 0;
    if (!xWindow(window, display, id)) return false;
    const ::Window root = DefaultRootWindow(display);
    // A window manager that follows the desktop's conventions names its own
    // window on the root, and that window names itself the same way; a name
    // left behind by one that has ended names a window that is gone (the
    // error of asking it is caught). Without one, nothing frames the window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    long manager = 0, itself = 0;
    bool managed = cardinals(display, root, check, &manager, 1);
    if (managed) {
        XSync(display, False);
        previousWhileAsking = XSetErrorHandler(onErrorWhileAsking);
        askingFailed = false;
        managed = cardinals(display, static_cast<::Window>(manager), check, &itself, 1);
        XSync(display, False);
        XSetErrorHandler(previousWhileAsking);
        managed = managed && !askingFailed && itself == manager;
    }
    if (!managed) {
        frame = {};
        return true;
    }
    // Asked for a window not shown yet, the window manager writes the frame
    // it will give it into the window's _NET_FRAME_EXTENTS.
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = id;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + frameAnswerWait;
    long values[4] = {};
    while (!cardinals(display, id, extents, values, 4)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    frame = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
             static_cast<int>(values[3])};
    return true;
}

}  // namespace hosts::window::x11

#else  // built without X11: the window library's own answers are all there is

namespace hosts::window::x11 {

void ignoreLateWakeError() {}

Answer directRendering(SDL_Window*) {
    return Answer::unknown;
}

bool drawableSize(SDL_Window*, int&, int&) {
    return false;
}

bool frameExtents(SDL_Window*, FrameExtents&) {
    return false;
}

void endWhenTheServerGoes() {}

}  // namespace hosts::window::x11

#endif
