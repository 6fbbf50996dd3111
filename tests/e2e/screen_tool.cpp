// What the real window shows, read back the way a player sees it.
//
//   dusk-e2e-screen decode MODE SHOT.ppm [X Y W H]
//       Prints the 25 text rows (UTF-8, trailing blanks dropped) of the picture
//       inside the window at X, Y of size W x H in the screenshot (default: the
//       whole screenshot is the window), read as display mode MODE:
//       0  (80 x 25 cells of 9 x 16 on 720 x 400: the help page),
//       10 (80 x 25 cells of 8 x 14 on 640 x 350: the map, the quit question),
//       13 (40 x 25 cells of 8 x 8 on 320 x 200: battles, the credits).
//   dusk-e2e-screen close WINDOW_ID
//       Asks the window to close, as a window manager's close button does.
//   dusk-e2e-screen start-up EXPECTED.txt PROGRAM
//       Starts PROGRAM and reports, in seconds from the launch, when its
//       window appeared, when it first showed anything but black, and when it
//       showed the mode-10 screen of EXPECTED.txt; then waits for the program
//       to end and reports its exit code. EXPECTED.txt "-" awaits no screen:
//       the first picture that is not black counts as the map.
//   dusk-e2e-screen watch WINDOW_ID ROW
//       Times what reaches the pixels of the mode-10 text row ROW (0-24) of
//       the window, one line of standard input a step:
//       "key KEYSYM" presses and lets go the key on the X server's keyboard
//       and prints the seconds from the press to the row's first change;
//       "change" prints "ready", then the monotonic clock's seconds at the
//       row's first change, for an input given by the caller after "ready".
//       Either prints "none" when nothing changes within 2 s.
//
// The decoder knows nothing of the program's drawing code: it finds the 4:3
// area in the window itself, samples the centre of each source pixel of the
// mode, and matches each cell against the ROM glyphs. A cell that is no glyph
// (a picture, a half-drawn frame) reads as U+FFFD.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/screen_text.h"

namespace {

using test::Picture;
using test::TextMode;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

const TextMode& mapMode() {
    return test::textModes[1];
}

// The largest 4:3 rectangle centred in the window: where a PC monitor's
// picture would be, in every mode.
Rect fourByThree(const Rect& window) {
    Rect area = window;
    if (window.width * 3 >= window.height * 4) {
        area.width = (window.height * 4 + 1) / 3;
        area.x += (window.width - area.width) / 2;
    } else {
        area.height = (window.width * 3 + 2) / 4;
        area.y += (window.height - area.height) / 2;
    }
    return area;
}

// The text of `mode` in the 4:3 area of `window` in the screenshot: each of
// the mode's pixels sampled at its centre.
std::string decodeText(const Picture& picture, const Rect& window, const TextMode& mode) {
    const Rect area = fourByThree(window);
    return test::readCells(mode, [&](int sx, int sy) {
        const int x = area.x + static_cast<int>((sx + 0.5) * area.width / mode.width);
        const int y = area.y + static_cast<int>((sy + 0.5) * area.height / mode.height);
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
        return test::isLit(picture.at(x, y));
    });
}

// ---- X11 ----

// The top-level window titled `name` that belongs to process `pid`.
Window findWindow(Display* display, const char* name, pid_t pid) {
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (!XFetchName(display, children[i], &title) || title == nullptr) continue;
        const bool named = std::strcmp(title, name) == 0;
        XFree(title);
        if (!named) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &value) == Success &&
            value != nullptr) {
            if (format == 32 && items == 1 &&
                *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(pid))
                found = children[i];
            XFree(value);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool grabWindow(Display* display, Window window, Picture& picture) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

int closeWindow(const char* windowId) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "cannot open the display\n";
        return 2;
    }
    const Window window = std::strtoul(windowId, nullptr, 0);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* supported = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(display, window, &supported, &count)) {
        for (int i = 0; i < count; ++i) takesDelete = takesDelete || supported[i] == deleteWindow;
        XFree(supported);
    }
    if (!takesDelete) {
        std::cerr << "the window does not take WM_DELETE_WINDOW\n";
        XCloseDisplay(display);
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int timeStartUp(const char* expectedPath, const char* program) {
    // "-": any first picture will do (a bare window's), no screen is awaited.
    const bool anyPicture = std::strcmp(expectedPath, "-") == 0;
    const std::string expected = anyPicture ? "" : readFile(expectedPath);
    if (expected.empty() && !anyPicture) {
        std::cerr << "cannot read " << expectedPath << "\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "cannot open the display\n";
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);  // the window may go away between two calls
    using Clock = std::chrono::steady_clock;
    const auto launched = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    auto since = [&] { return std::chrono::duration<double>(Clock::now() - launched).count(); };
    std::printf("pid %d\n", static_cast<int>(pid));
    std::fflush(stdout);
    double windowAt = -1, lightAt = -1, mapAt = -1;
    Window window = 0;
    Picture picture;
    while (since() < 60 && mapAt < 0) {
        // Looked up again until a picture comes: the window may be made anew
        // while the program sets up its renderer.
        if (window == 0) {
            window = findWindow(display, "Dusk.Keepers", pid);
            if (window != 0 && windowAt < 0) windowAt = since();
        }
        if (window != 0 && !grabWindow(display, window, picture)) window = 0;
        if (window != 0) {
            bool anyLit = false;
            for (std::uint32_t p : picture.pixels) anyLit = anyLit || (p & 0xFFFFFF) != 0;
            if (anyLit && lightAt < 0) lightAt = since();
            if (anyLit && anyPicture) mapAt = lightAt;
            if (anyLit &&
                decodeText(picture, {0, 0, picture.width, picture.height}, mapMode()) == expected)
                mapAt = since();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(window == 0 ? 2 : 5));
    }
    std::printf("window %.3f\nfirst_light %.3f\nmap %.3f\n", windowAt, lightAt, mapAt);
    std::fflush(stdout);
    XCloseDisplay(display);
    // Stays the program's parent, so that its exit code is known and it
    // leaves no zombie behind.
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return mapAt < 0 ? 1 : 0;
}

// ---- Timing what reaches the pixels ----

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The bytes of one band of a window, grabbed again and again; a band of a
// text row is small enough to grab every few tenths of a millisecond.
struct Band {
    Display* display;
    Window window;
    int y = 0, width = 0, height = 0;

    std::string grab() const {
        XImage* image = XGetImage(display, window, 0, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) * height);
        XDestroyImage(image);
        return bytes;
    }
    // The monotonic seconds when the band first differs from `before`; -1 after 2 s.
    double changeFrom(const std::string& before) const {
        const double until = monotonicSeconds() + 2;
        while (monotonicSeconds() < until) {
            if (grab() != before) return monotonicSeconds();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return -1;
    }
};

int watchRow(const char* windowId, const char* rowText) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "cannot open the display\n";
        return 2;
    }
    const Window window = std::strtoul(windowId, nullptr, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 2;
    const Rect area = fourByThree({0, 0, attributes.width, attributes.height});
    const int row = std::atoi(rowText), rows = 25;
    const Band band{display, window, area.y + row * area.height / rows, attributes.width,
                    area.height / rows};
    auto answer = [](double at) {
        if (at < 0)
            std::printf("none\n");
        else
            std::printf("%.6f\n", at);
        std::fflush(stdout);
    };
    for (std::string line; std::getline(std::cin, line);) {
        const std::string before = band.grab();
        if (line.rfind("key ", 0) == 0) {
            const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(line.c_str() + 4));
            const double pressed = monotonicSeconds();
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            XFlush(display);
            const double changed = band.changeFrom(before);
            answer(changed < 0 ? -1 : changed - pressed);
        } else if (line == "change") {
            std::printf("ready\n");
            std::fflush(stdout);
            answer(band.changeFrom(before));
        }
    }
    XCloseDisplay(display);
    return 0;
}

int usage() {
    std::cerr << "usage: dusk-e2e-screen decode 0|10|13 SHOT.ppm [X Y W H] | close WINDOW_ID |"
                 " start-up EXPECTED.txt PROGRAM | watch WINDOW_ID ROW\n";
    return 2;
}

int decode(int argc, char** argv) {
    const TextMode* mode = argc >= 4 ? test::textModeNamed(argv[2]) : nullptr;
    if (mode == nullptr || (argc != 4 && argc != 8)) return usage();
    Picture shot;
    if (!test::readPpm(argv[3], shot)) {
        std::cerr << "cannot read the screenshot " << argv[3] << "\n";
        return 2;
    }
    Rect window{0, 0, shot.width, shot.height};
    if (argc == 8)
        window = {std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
    std::cout << decodeText(shot, window, *mode);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "decode") return decode(argc, argv);
    if (command == "close" && argc == 3) return closeWindow(argv[2]);
    if (command == "start-up" && argc == 4) return timeStartUp(argv[2], argv[3]);
    if (command == "watch" && argc == 4) return watchRow(argv[2], argv[3]);
    return usage();
}
