// The desktop window the game is played in: the host that shows the frames,
// delivers the keys and tells the time. The only file that opens SDL's window
// and waits in its event queue; window_presenter.cpp draws the frames into it.
#include "hosts/window/window_host.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "platform/core.h"
#include "platform/program_end.h"
#include "hosts/window/window_keys.h"
#include "hosts/window/window_present_path.h"
#include "hosts/window/window_presenter.h"
#include "hosts/shared/picture_layout.h"

namespace platform {

namespace {

constexpr char windowTitle[] = "Dusk.Keepers";
constexpr int preferredWidth = 1280;
constexpr int preferredHeight = 960;
constexpr double defaultRefreshRate = 60.0;
// How long a printable key-down waits for its text input when the text did
// not come in the same batch (an input method may deliver it a little later).
constexpr Uint32 textInputGraceMs = 30;

// SIGINT and SIGTERM: the handler may only do async-signal-safe things, so it
// sets a flag and writes a byte into a pipe; a watcher thread reads the pipe
// and posts an event that wakes the window's event wait.
std::atomic<bool> stopRequested{false};
int signalPipe[2] = {-1, -1};
constexpr char wakeByte = 1;
constexpr char shutDownByte = 0;

extern "C" void onStopSignal(int) {
    stopRequested.store(true);
    const int savedErrno = errno;
    const char byte = wakeByte;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// The window cannot be had: the player is told why, and the run ends.
[[noreturn]] void endWithError(const std::string& line) {
    writeErrorLine(line);
    SDL_Quit();
    std::exit(1);
}

[[noreturn]] void windowFailure(const char* what) {
    endWithError(std::string(what) + ": " + SDL_GetError());
}

bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// Whether a Wayland compositor's socket can be named at all: through an
// inherited socket, an absolute WAYLAND_DISPLAY, or the runtime directory
// where the socket lives.
bool waylandSocketNamed() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return isSet(std::getenv("WAYLAND_SOCKET")) || (isSet(name) && name[0] == '/') ||
           isSet(std::getenv("XDG_RUNTIME_DIR"));
}

// The video drivers tried, in SDL's order, when the player names none in
// SDL_VIDEODRIVER: those that show a window on a screen. The offscreen and
// dummy ones show nothing, and the game would wait for keys that cannot come.
// Wayland is left out when its socket cannot even be named, so that its
// client library does not print a complaint of its own beside ours.
std::string screenVideoDrivers() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !waylandSocketNamed()) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    return drivers;
}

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

// One line that tells the player why there is no window and how to get one.
[[noreturn]] void noDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::string where =
        isSet(display) ? std::string("at DISPLAY=") + display : std::string("(DISPLAY is not set)");
    if (isSet(driver)) where += std::string(" with SDL_VIDEODRIVER=") + driver;
    endWithError("no display could be opened " + where +
                 "; play it in a graphical session (a desktop, or ssh -X), where DISPLAY"
                 " names a running X display");
}

// The opening size: 1280 x 960, or the largest 4:3 size the desktop's usable
// area holds when that is smaller.
void openingSize(int& width, int& height) {
    width = preferredWidth;
    height = preferredHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    if (usable.w >= preferredWidth && usable.h >= preferredHeight) return;
    const PixelRect fitting = displayArea(usable.w, usable.h);
    if (fitting.width > 0 && fitting.height > 0) {
        width = fitting.width;
        height = fitting.height;
    }
}

// LIBGL_ALWAYS_SOFTWARE set to anything but 0 or nothing.
bool softwareGlRequested() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return isSet(value) && std::strcmp(value, "0") != 0;
}

// The OpenGL renderer string of an OpenGL renderer; empty for any other.
std::string glRendererName(SDL_Renderer* renderer) {
    if (!isOpenGlRenderer(renderer)) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int glRenderer = 0x1F01;  // GL_RENDERER
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(glRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

struct WindowSession::Window final : Host {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // none on the surface path
    std::unique_ptr<FramePresenter> presenter;
    SDL_SysWMinfo windowInfo{};
    bool x11 = false;

    KeyTranslator keys;
    bool quitSeen = false;
    Uint32 wakeEventType = 0;
    std::thread signalWatcher;

    Uint64 counterStart = 0;
    double counterPeriod = 0;

    Window() {
        // The signals are this host's own, so that they end the run through
        // the same path as closing the window.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Before the window library starts: it keeps the handler it finds,
        // passes its errors on to it, and puts it back when it closes the
        // connections, which is when the late error is read.
        previousXErrorHandler = XSetErrorHandler(onXError);
        if (!isSet(std::getenv("SDL_VIDEODRIVER"))) {
            const std::string drivers = screenVideoDrivers();
            if (drivers.empty()) noDisplay();  // an empty hint would let SDL pick any
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) noDisplay();
        counterStart = SDL_GetPerformanceCounter();
        counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        wakeEventType = SDL_RegisterEvents(1);
        startSignalWatch();

        int width = 0, height = 0;
        openingSize(width, height);
        window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window == nullptr) windowFailure("cannot open the window");
        SDL_VERSION(&windowInfo.version);
        x11 = SDL_GetWindowWMInfo(window, &windowInfo) && windowInfo.subsystem == SDL_SYSWM_X11;
        choosePresentPath();
        readDrawableSize();
        SDL_StartTextInput();
        // Nothing is drawn before the game's first picture, which follows at once.
    }

    // Once, at start-up: a graphics card's renderer when there is one, else
    // the window surface, with no OpenGL loaded at all when the window system
    // already says it could only be a software rasterizer.
    void choosePresentPath() {
        DisplayFacts facts;
        facts.softwareRequested = softwareGlRequested();
        facts.x11 = x11;
        if (x11) {
            int opcode = 0, event = 0, error = 0;
            Display* display = windowInfo.info.x11.display;
            facts.directRendering = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                                    XQueryExtension(display, "DRI2", &opcode, &event, &error);
        }
        // DUSK_KEEPERS_PRESENT=texture or =surface overrides the choice, for a
        // machine that answers wrongly and for trying both paths.
        const char* forced = std::getenv("DUSK_KEEPERS_PRESENT");
        const bool forceTexture = forced != nullptr && std::strcmp(forced, "texture") == 0;
        const bool forceSurface = forced != nullptr && std::strcmp(forced, "surface") == 0;
        if (forceTexture || (!forceSurface && !openGlIsSoftwareOnly(facts))) {
            constexpr Uint32 accelerated = SDL_RENDERER_ACCELERATED;
            renderer = SDL_CreateRenderer(window, -1, accelerated | SDL_RENDERER_TARGETTEXTURE);
            if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, accelerated);
            const PresentPath path = platform::choosePresentPath(
                renderer != nullptr, renderer != nullptr ? glRendererName(renderer) : "");
            if (path == PresentPath::surface && renderer != nullptr && !forceTexture) {
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
        }
        // The window surface as the window system's own image, not a texture.
        if (renderer == nullptr) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        presenter = std::make_unique<FramePresenter>(window, renderer);
        if (renderer == nullptr && SDL_GetWindowSurface(window) == nullptr)
            windowFailure("cannot draw into the window");
    }

    // The drawable's real size, read again on every change of size: the
    // window library's own idea of it is wrong while a full-screen request
    // waits for (or never gets) a window manager's answer.
    void readDrawableSize() {
        int width = 0, height = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        int x = 0, y = 0;
        ::Window root = 0;
        // Asked anew each time: making an OpenGL renderer may remake the window.
        if (x11 && SDL_GetWindowWMInfo(window, &windowInfo) &&
            XGetGeometry(windowInfo.info.x11.display, windowInfo.info.x11.window, &root, &x, &y, &w,
                         &h, &border, &depth)) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (renderer != nullptr) {
            SDL_GetRendererOutputSize(renderer, &width, &height);
        } else {
            SDL_GetWindowSizeInPixels(window, &width, &height);
        }
        presenter->setDrawableSize(width, height);
    }

    ~Window() override {
        presenter.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        stopSignalWatch();
        SDL_Quit();
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- Signals ----

    void startSignalWatch() {
        if (pipe2(signalPipe, O_CLOEXEC) != 0) return;
        // A burst of signals must never block the handler on a full pipe.
        fcntl(signalPipe[1], F_SETFL, fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
        signalWatcher = std::thread([type = wakeEventType] {
            char byte = 0;
            for (;;) {
                const ssize_t got = read(signalPipe[0], &byte, 1);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0 || byte == shutDownByte) return;
                SDL_Event wake{};
                wake.type = type;
                SDL_PushEvent(&wake);
            }
        });
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }

    void stopSignalWatch() {
        if (!signalWatcher.joinable()) return;
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        const char byte = shutDownByte;
        [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
        signalWatcher.join();
        close(signalPipe[0]);
        close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }

    // ---- Host ----

    double monotonicSeconds() override {
        return static_cast<double>(SDL_GetPerformanceCounter() - counterStart) * counterPeriod;
    }

    double secondsSinceMidnight() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 +
                               std::min(local.tm_sec, 59) + now.tv_nsec * 1e-9;
        return std::min(seconds, std::nextafter(secondsPerDay, 0.0));
    }

    double refreshRate() override {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            return mode.refresh_rate;
        return defaultRefreshRate;
    }

    void waitEvents(double deadline, WaitKind, std::vector<HostEvent>& events) override {
        const std::size_t before = events.size();
        for (;;) {
            if (quitSeen || stopRequested.load()) {
                quitSeen = true;
                events.push_back({HostEvent::Kind::quit, {}});
                return;
            }
            SDL_Event event;
            int got = 0;
            if (deadline == waitForever) {
                got = SDL_WaitEvent(&event);
                if (!got) SDL_Delay(10);  // a failing queue must not turn into a busy loop
            } else {
                const double remaining = deadline - monotonicSeconds();
                // Rounded up, so that a wait never ends a hair before its
                // deadline and comes straight back for a zero-length wait.
                const double ms = std::ceil(std::max(0.0, remaining) * 1000.0);
                got = ms <= 0 ? SDL_PollEvent(&event)
                              : SDL_WaitEventTimeout(&event, static_cast<int>(std::min(ms, 1e9)));
            }
            if (got) {
                handle(event, events);
                while (SDL_PollEvent(&event)) handle(event, events);
            }
            if (keys.holding()) awaitHeldText(events);
            if (quitSeen) continue;
            if (events.size() > before) return;
            if (deadline != waitForever && monotonicSeconds() >= deadline) return;
        }
    }

    void present(const DisplayView& view) override { presenter->show(view); }

    // ---- Events ----

    void handle(const SDL_Event& event, std::vector<HostEvent>& events) {
        switch (event.type) {
            case SDL_QUIT: quitSeen = true; return;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: quitSeen = true; return;
                    case SDL_WINDOWEVENT_EXPOSED: presenter->redraw(); return;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        readDrawableSize();
                        presenter->redraw();
                        return;
                    default: return;
                }
            case SDL_RENDER_TARGETS_RESET: presenter->redraw(); return;
            case SDL_RENDER_DEVICE_RESET: presenter->rebuild(); return;
            default: break;
        }
        if (event.type == wakeEventType) {
            quitSeen = quitSeen || stopRequested.load();
            return;
        }
        if (keys.feed(event, events)) toggleFullScreen();
    }

    // A printable key-down at the end of a batch: give its text a moment to
    // arrive, then deliver the key-down with or without it.
    void awaitHeldText(std::vector<HostEvent>& events) {
        const Uint32 start = SDL_GetTicks();
        SDL_Event event;
        while (keys.holding() && !quitSeen) {
            const Uint32 waited = SDL_GetTicks() - start;
            if (waited >= textInputGraceMs) break;
            if (!SDL_WaitEventTimeout(&event, static_cast<int>(textInputGraceMs - waited))) break;
            handle(event, events);
        }
        keys.flush(events);
    }

    void toggleFullScreen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Granted at once, later or never: the size is read now and again at
        // every change the window system reports.
        readDrawableSize();
        presenter->redraw();
    }
};

WindowSession::WindowSession() : window(std::make_unique<Window>()) {
    resetCore(*window);
}

// The game has ended by now: nothing reaches the core after the window is gone.
WindowSession::~WindowSession() = default;

}  // namespace platform
