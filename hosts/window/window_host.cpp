// The desktop window the game is played in: the host that shows the frames,
// delivers the keys and tells the time. The only file that opens SDL's window
// and waits in its event queue; window_presenter.cpp draws the frames into it.
#include "hosts/window/window_host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hosts/shared/error_sentences.h"
#include "hosts/shared/hero_icon.h"
#include "hosts/shared/listener.h"
#include "hosts/shared/options.h"
#include "hosts/shared/picture_layout.h"
#include "hosts/shared/settings.h"
#include "hosts/shared/time_of_day.h"
#include "hosts/window/window_keys.h"
#include "hosts/window/window_messages.h"
#include "hosts/window/window_pads.h"
#include "hosts/window/window_placement.h"
#include "hosts/window/window_present_path.h"
#include "hosts/window/window_presenter.h"
#include "hosts/window/window_signals.h"
#include "hosts/window/window_speech.h"
#include "hosts/window/window_speech_gathering.h"
#include "hosts/window/window_wayland.h"
#include "hosts/window/window_x11.h"
#include "platform/seam/contrast.h"
#include "platform/seam/host.h"

namespace hosts::window {

using platform::DisplayView;
using platform::HostEvent;
using platform::Reading;
using platform::waitForever;
using platform::WaitKind;
using platform::writeErrorLine;

namespace {

constexpr char windowTitle[] = "Dusk.Keepers";
constexpr double defaultRefreshRate = 60.0;
// How long a printable key-down waits for its text input when the text did
// not come in the same batch (an input method may deliver it a little later).
constexpr Uint32 textInputGraceMs = 30;
// The width of the error box's lines, in characters: the window library's
// box does not wrap them, and grows as wide as its longest line.
constexpr std::size_t errorBoxColumns = 64;

// After the window has closed: a run that ended badly, where no terminal
// shows standard error (a game started from the desktop's menu), shows what
// it wrote there in a message box, as sentences. Returns the exit code.
int finishRun(int exitCode) {
    const std::string_view lines = platform::errorLinesWritten();
    if (exitCode == 0 || lines.empty() || isatty(STDERR_FILENO)) return exitCode;
    const std::string text = wrappedAtSpaces(errorSentences(lines), errorBoxColumns);
    // Where no box can be shown either (no display at all), standard error
    // is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, windowTitle, text.c_str(), nullptr);
    return exitCode;
}

// The window cannot be had: the player is told why, and the run ends.
[[noreturn]] void endWithError(const std::string& line) {
    writeErrorLine(line);
    SDL_Quit();
    std::exit(finishRun(1));
}

// The window library's reason for the last failure, read once and cleared so
// that a later failure cannot show an older one's reason.
std::string lastReason() {
    std::string reason = SDL_GetError();
    SDL_ClearError();
    return reason;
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

// One line that tells the player why there is no window and how to get one.
[[noreturn]] void noDisplay(const std::string& reason) {
    endWithError(noDisplayLine(
        {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"),
         std::getenv("XDG_RUNTIME_DIR"), std::getenv("WAYLAND_SOCKET")},
        reason));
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

struct Session::Window final : platform::Host {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // none on the surface path
    std::unique_ptr<FramePresenter> presenter;
    WindowSystem system = WindowSystem::other;

    KeyTranslator keys;
    bool quitSeen = false;
    Uint32 wakeEventType = 0;
    std::unique_ptr<StopSignals> stopSignals;
    std::unique_ptr<WindowPads> pads;

    Uint64 counterStart = 0;
    double counterPeriod = 0;

    // What a listener hears, and the choices kept for the next run.
    std::filesystem::path settingsFile;
    Settings settings;
    Listener listener;
    SpeechGathering gathering;
    Voice voice;

    explicit Window(const Options& options)
        : settingsFile(xdgSettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))),
          settings(loadSettings(settingsFile)),
          listener(options.speak || settings.speech) {
        // The signals are this host's own, so that they end the run through
        // the same path as closing the window.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Before the window library starts: it keeps the handler it finds,
        // passes its errors on to it, and puts it back when it closes the
        // connections, which is when the late error is read.
        x11::ignoreLateWakeError();
        x11::endWhenTheServerGoes();
        if (!isSet(std::getenv("SDL_VIDEODRIVER"))) {
            const std::string drivers = screenVideoDrivers();
            // An empty hint would let SDL pick any driver, a windowless one too.
            if (drivers.empty()) noDisplay("no video driver here shows a window on a screen");
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        SDL_ClearError();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) noDisplay(lastReason());
        counterStart = SDL_GetPerformanceCounter();
        counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        wakeEventType = SDL_RegisterEvents(1);
        stopSignals = std::make_unique<StopSignals>(wakeEventType);
        const char* driver = SDL_GetCurrentVideoDriver();
        system = windowSystemNamed(driver != nullptr ? driver : "");

        openWindow();
        // After the window is shown: on Wayland a renderer made before takes
        // the size the window had before the compositor's first answer.
        openPresenter();
        readDrawableSize();
        SDL_StartTextInput();
        pads = std::make_unique<WindowPads>(window, SDL_RegisterEvents(1));
        // Nothing is drawn before the game's first picture, which follows at once.
    }

    // ---- Opening ----

    // Sized for the desktop's usable area and the frame the window manager
    // will put around it, placed in the middle, with its icon, before it is
    // shown. The frame is known only
    // once a window exists: where it differs from the room kept for it, the
    // window is made again at its size (resizing a window not yet shown may
    // leave the window library with the old size).
    void openWindow() {
        SDL_Rect bounds{};
        const bool known = SDL_GetDisplayUsableBounds(0, &bounds) == 0;
        const PixelRect usable =
            known ? PixelRect{bounds.x, bounds.y, bounds.w, bounds.h} : PixelRect{0, 0, 1280, 1024};
        const PixelRect first = openingWindow(usable, assumedFrame);
        createWindow(first, assumedFrame, known);
        FrameExtents frame;
        if (known && x11::frameExtents(window, frame)) {
            const PixelRect fitted = openingWindow(usable, frame);
            if (!(fitted == first)) {
                SDL_DestroyWindow(window);
                createWindow(fitted, frame, known);
            }
        }
        showIcon();
        SDL_ShowWindow(window);
    }

    // A window whose inside is `inside`, not shown yet. The window manager
    // puts the frame's corner where the window asks to be.
    void createWindow(const PixelRect& inside, const FrameExtents& frame, bool placed) {
        SDL_ClearError();
        window = SDL_CreateWindow(
            windowTitle, placed ? inside.x - frame.left : SDL_WINDOWPOS_CENTERED,
            placed ? inside.y - frame.top : SDL_WINDOWPOS_CENTERED, inside.width, inside.height,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (window == nullptr)
            endWithError(failureLine("cannot open the window", lastReason(),
                                     "asked for a window of " + std::to_string(inside.width) +
                                         " x " + std::to_string(inside.height)));
    }

    // The hero's Ω, as the desktop entry shows it, for the taskbar and the
    // window switcher.
    void showIcon() {
        std::vector<std::uint32_t> pixels = heroIcon(windowIconSize);
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), windowIconSize, windowIconSize, 32,
                                               windowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
        if (icon == nullptr) return;  // a window without its icon still plays
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    // Once, at start-up: the path the window system's answers point to
    // (window_present_path.h), and when that path is refused, the other one.
    void openPresenter() {
        DisplayFacts facts;
        facts.system = system;
        facts.directRendering = x11::directRendering(window);
        facts.softwareRequested = softwareGlRequested();
        facts.override = presentOverride(std::getenv("DUSK_KEEPERS_PRESENT"));
        const PresentPlan plan = planPresentPath(facts);

        std::string refusals;
        bool rendererRefused = false;
        if (plan.first == PresentPath::texture) {
            if (!makeRenderer(refusals)) {
                rendererRefused = true;
                refusals += "; trying the window's surface instead";
            } else if (plan.rendererDecides &&
                       choosePresentPath(true, glRendererName(renderer)) == PresentPath::surface) {
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
        }
        if (renderer == nullptr && !haveSurface(refusals)) {
            if (rendererRefused || !makeRenderer(refusals))
                endWithError("cannot draw into the window: " + refusals);
        }
        presenter = std::make_unique<FramePresenter>(window, renderer);
    }

    // An accelerated renderer, drawing into textures where it can.
    bool makeRenderer(std::string& refusals) {
        constexpr Uint32 accelerated = SDL_RENDERER_ACCELERATED;
        SDL_ClearError();
        renderer = SDL_CreateRenderer(window, -1, accelerated | SDL_RENDERER_TARGETTEXTURE);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, accelerated);
        if (renderer != nullptr) return true;
        if (!refusals.empty()) refusals += "; ";
        refusals += failureLine("no renderer", lastReason(), "asked for an accelerated renderer");
        return false;
    }

    // The window's surface, for the game's own scaler to draw into.
    bool haveSurface(std::string& refusals) {
        // On X11 the surface is the X server's own image, never a texture
        // of a renderer that the window library would make behind the game's
        // back. The other window systems have no surface but that texture.
        if (system == WindowSystem::x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_ClearError();
        if (SDL_GetWindowSurface(window) != nullptr) return true;
        if (!refusals.empty()) refusals += "; ";
        refusals +=
            failureLine("no window surface", lastReason(), "asked for the window's surface");
        return false;
    }

    // The drawable's real size, read before every present: the window
    // library's own idea of it is wrong while a full-screen request waits for
    // (or never gets) a window manager's answer, and may stay wrong when the
    // size event it should have sent never comes.
    void readDrawableSize() {
        int width = 0, height = 0;
        if (!x11::drawableSize(window, width, height)) {
            if (renderer != nullptr)
                SDL_GetRendererOutputSize(renderer, &width, &height);
            else
                SDL_GetWindowSizeInPixels(window, &width, &height);
        }
        presenter->setDrawableSize(width, height);
    }

    ~Window() override {
        pads.reset();
        presenter.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        stopSignals.reset();
        SDL_Quit();
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- Host ----

    double monotonicSeconds() override {
        return static_cast<double>(SDL_GetPerformanceCounter() - counterStart) * counterPeriod;
    }

    double secondsSinceMidnight() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        return hosts::secondsSinceMidnight(local.tm_hour, local.tm_min, local.tm_sec,
                                           now.tv_nsec * 1e-9);
    }

    double refreshRate() override {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            return mode.refresh_rate;
        return defaultRefreshRate;
    }

    void waitEvents(double deadline, WaitKind kind, const Reading& reading,
                    std::vector<HostEvent>& events) override {
        const std::size_t before = events.size();
        const double now = monotonicSeconds();
        gathering.add(listener.at(reading, kind, deadline - now), now);
        voice.say(gathering.due(kind, deadline - now, now));
        for (;;) {
            if (quitSeen || StopSignals::requested()) {
                quitSeen = true;
                events.push_back({HostEvent::Kind::quit, {}});
                return;
            }
            SDL_Event event;
            int got = 0;
            // While a pad is read, the wait ends in time for its next reading.
            const double wakeAt = std::min(deadline, pads->nextReadAt());
            if (wakeAt == waitForever) {
                got = SDL_WaitEvent(&event);
                if (!got) SDL_Delay(10);  // a failing queue must not turn into a busy loop
            } else {
                const double remaining = wakeAt - monotonicSeconds();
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
            pads->readIfDue(monotonicSeconds(), hosts::gameReadsOf(reading.asking), events);
            answerListener(events, before, reading);
            if (quitSeen) continue;
            if (events.size() > before) return;
            if (deadline != waitForever && monotonicSeconds() >= deadline) return;
        }
    }

    void present(const DisplayView& view) override {
        readDrawableSize();
        presenter->show(view);
    }

    // ---- Events ----

    // The listener's keys, taken before the game sees them. Any key silences
    // what is still being said.
    void answerListener(std::vector<HostEvent>& events, std::size_t first, const Reading& reading) {
        const auto keyDown = [](const HostEvent& event) {
            return event.kind == HostEvent::Kind::keyDown;
        };
        if (std::any_of(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
                        keyDown)) {
            gathering.clear();
            voice.stop();
        }
        const Said said = listener.takeKeys(events, first, reading);
        if (said.speechTurned) {
            settings.speech = listener.speaking();
            saveSettings(settingsFile, settings);
            if (listener.speaking()) voice.tryAgain();
        }
        voice.say(said.lines);
    }

    void handle(const SDL_Event& event, std::vector<HostEvent>& events) {
        pads->handle(event, monotonicSeconds());
        switch (event.type) {
            case SDL_QUIT:
                // The window library ends a failed connection to a Wayland
                // compositor with the quit a player's quit brings.
                if (wayland::connectionLost(window)) compositorGone();
                quitSeen = true;
                return;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: quitSeen = true; return;
                    case SDL_WINDOWEVENT_EXPOSED:
                        readDrawableSize();
                        presenter->redraw();
                        return;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        presenter->forgetSurface();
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
            quitSeen = quitSeen || StopSignals::requested();
            return;
        }
        if (keys.feed(event, events)) toggleFullScreen();
    }

    // The display is gone: nothing can be shown or closed any more, and the
    // run ends at once, as it does when the X server goes.
    [[noreturn]] void compositorGone() {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        writeErrorLine(lostDisplayLine(std::string("the Wayland compositor ") +
                                       (isSet(name) ? name : "wayland-0")));
        std::_Exit(1);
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
        // every change the window system reports and every present.
        presenter->forgetSurface();
        readDrawableSize();
        presenter->redraw();
    }
};

Session::Session() : Session(0, nullptr) {}

Session::Session(int argc, const char* const argv[]) {
    const Options options = parseOptions(argc, argv);
    if (options.help) return;
    window = std::make_unique<Window>(options);
    platform::startRun(*window);
    if (options.highContrast || window->settings.highContrast)
        platform::setLook(platform::Look::highContrast);
}

// The game has ended by now: nothing reaches the core after the window is gone.
Session::~Session() = default;

int Session::play(int (*game)()) {
    if (window == nullptr) {
        const std::string_view usage = usageText();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    const int exitCode = game();
    window.reset();  // the box, if any, comes after the window has closed
    return finishRun(exitCode);
}

}  // namespace hosts::window
