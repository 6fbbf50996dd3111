// The Windows window the game is played in: the host that shows the frames,
// delivers the keys and tells the time, written against the Win32 API alone.
// The picture is enlarged by the shared scaler into a DIB section of the
// window's size and shown with one blit per present.
#include "hosts/win32/win32_host.h"

#include <windows.h>
// After windows.h, which it needs: the timer resolution.
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/shared/frame_painter.h"
#include "hosts/shared/options.h"
#include "hosts/shared/picture_layout.h"
#include "hosts/shared/time_of_day.h"
#include "hosts/win32/win32_command_line.h"
#include "hosts/win32/win32_keys.h"
#include "hosts/win32/win32_pads.h"
#include "hosts/win32/win32_paths.h"
#include "hosts/win32/win32_settings_file.h"
#include "hosts/win32/win32_speech.h"
#include "hosts/win32/win32_system.h"
#include "platform/seam/contrast.h"
#include "platform/seam/host.h"

namespace hosts::win32 {

using platform::DisplayView;
using platform::HostEvent;
using platform::Reading;
using platform::waitForever;
using platform::WaitKind;
using platform::writeErrorLine;

namespace {

constexpr wchar_t windowClass[] = L"DuskKeepersWindow";
constexpr wchar_t windowTitle[] = L"Dusk.Keepers";
constexpr int preferredWidth = 1280;
constexpr int preferredHeight = 960;
constexpr double defaultRefreshRate = 60.0;
constexpr int iconResource = 1;  // the Ω, in resources.rc
constexpr DWORD windowedStyle = WS_OVERLAPPEDWINDOW;

// The window cannot be had: the player is told why, and the run ends.
[[noreturn]] void windowFailure(const char* what) {
    writeErrorLine(std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")");
    showErrorText();
    ExitProcess(1);
}

// The screen's dots per inch at start, 96 at a scale of 100 %.
constexpr int usualDpi = 96;
int screenDpi() {
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr) return usualDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : usualDpi;
}

bool isKeyMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool keyIsDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

hosts::Options startOptions() {
    const std::vector<std::string> arguments = commandLineArguments();
    std::vector<const char*> argv{"dusk-keepers"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return hosts::parseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

struct Session::Window final : platform::Host {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND window = nullptr;

    // The DIB section the scaler writes into, the window's client size.
    HDC memoryDc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::uint32_t* dibPixels = nullptr;
    int dibWidth = 0;
    int dibHeight = 0;
    // The last picture, and what the DIB holds of it.
    hosts::FramePainter painter;

    KeyTranslator keys;
    SpokenScreen spoken;             // what is said, and the listener's keys
    hosts::win32::Pads pads;         // their keys join the keyboard's
    std::vector<HostEvent> pending;  // keys of the messages handled so far
    bool quitSeen = false;
    // The monitor's refresh rate, asked of Windows once and again only after
    // the display's settings or the window's monitor may have changed: the
    // flames' pacing asks for it several times a present. 0: not known.
    double knownRefreshRate = 0.0;

    bool fullScreen = false;
    WINDOWPLACEMENT windowedPlacement{};

    LARGE_INTEGER counterStart{};
    double counterPeriod = 0;

    Window(bool speaking, const hosts::Settings& settings, std::u16string settingsFile)
        : spoken(speaking, settings, std::move(settingsFile)) {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&counterStart);
        counterPeriod = 1.0 / static_cast<double>(frequency.QuadPart);
        // Timed waits to the millisecond, as the game's pacing needs.
        timeBeginPeriod(1);

        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = &Window::procedure;
        type.hInstance = instance;
        type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
        type.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconResource),
                                                     IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0));
        type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        type.lpszClassName = windowClass;
        if (RegisterClassExW(&type) == 0) windowFailure("cannot register the window");

        // Before the window, whose first paint already draws through it.
        memoryDc = CreateCompatibleDC(nullptr);
        if (memoryDc == nullptr) windowFailure("cannot draw into the window");
        const RECT placed = openingRect();
        window = CreateWindowExW(0, windowClass, windowTitle, windowedStyle, placed.left,
                                 placed.top, placed.right - placed.left, placed.bottom - placed.top,
                                 nullptr, nullptr, instance, this);
        if (window == nullptr) windowFailure("cannot open the window");
        pads.watchDevices(window);
        // Black until the game's first picture, which follows at once.
        ShowWindow(window, SW_SHOWDEFAULT);
        UpdateWindow(window);
    }

    ~Window() override {
        if (memoryDc != nullptr) {
            if (oldBitmap != nullptr) SelectObject(memoryDc, oldBitmap);
            DeleteDC(memoryDc);
        }
        if (dib != nullptr) DeleteObject(dib);
        if (window != nullptr) DestroyWindow(window);
        UnregisterClassW(windowClass, instance);
        timeEndPeriod(1);
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The opening window: a 1280 x 960 picture at the screen's usual 96 dots
    // per inch, as much larger as the screen's scale is (the program draws
    // every pixel itself, so Windows does not enlarge it), or the largest 4:3
    // one the monitor's work area holds with the window's frame when that is
    // smaller; centred in the work area.
    static RECT openingRect() {
        const POINT origin{0, 0};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT work = monitor.rcWork;
        RECT frameOnly{0, 0, 0, 0};
        AdjustWindowRectEx(&frameOnly, windowedStyle, FALSE, 0);
        const int frameWidth = frameOnly.right - frameOnly.left;
        const int frameHeight = frameOnly.bottom - frameOnly.top;
        const int roomWidth = work.right - work.left - frameWidth;
        const int roomHeight = work.bottom - work.top - frameHeight;
        const int dpi = screenDpi();
        int width = MulDiv(preferredWidth, dpi, usualDpi);
        int height = MulDiv(preferredHeight, dpi, usualDpi);
        if (roomWidth < width || roomHeight < height) {
            const PixelRect fitting = displayArea(roomWidth, roomHeight);
            if (fitting.width > 0 && fitting.height > 0) {
                width = fitting.width;
                height = fitting.height;
            }
        }
        RECT outer{0, 0, width, height};
        AdjustWindowRectEx(&outer, windowedStyle, FALSE, 0);
        const int outerWidth = outer.right - outer.left;
        const int outerHeight = outer.bottom - outer.top;
        const int left = work.left + std::max(0, int(work.right - work.left - outerWidth) / 2);
        const int top = work.top + std::max(0, int(work.bottom - work.top - outerHeight) / 2);
        return RECT{left, top, left + outerWidth, top + outerHeight};
    }

    // ---- Host ----

    double monotonicSeconds() override {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - counterStart.QuadPart) * counterPeriod;
    }

    double secondsSinceMidnight() override {
        SYSTEMTIME local{};
        GetLocalTime(&local);
        return hosts::secondsSinceMidnight(local.wHour, local.wMinute, local.wSecond,
                                           local.wMilliseconds * 1e-3);
    }

    double refreshRate() override {
        if (knownRefreshRate <= 0.0) knownRefreshRate = monitorRefreshRate();
        return knownRefreshRate;
    }

    double monitorRefreshRate() const {
        MONITORINFOEXW monitor{};
        monitor.cbSize = sizeof monitor;
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        // 0 and 1 stand for the hardware's default rate.
        if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) &&
            EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) &&
            mode.dmDisplayFrequency > 1)
            return mode.dmDisplayFrequency;
        return defaultRefreshRate;
    }

    // Sleeps in the message queue until a message comes or the deadline
    // passes, so a game that waits costs no processor time; woken earlier
    // only when the pads are to be read or a held direction repeats.
    void waitEvents(double deadline, WaitKind kind, const Reading& reading,
                    std::vector<HostEvent>& events) override {
        const hosts::GameReads reads = hosts::gameReadsOf(reading.asking);
        spoken.heard(reading, kind, deadline - monotonicSeconds());
        for (;;) {
            handleMessages();
            pads.update(monotonicSeconds(), reads, pending);
            spoken.takeKeys(pending, 0, reading);
            if (!pending.empty() || quitSeen) {
                spoken.keysCame();
                events.insert(events.end(), pending.begin(), pending.end());
                pending.clear();
                if (quitSeen) events.push_back({HostEvent::Kind::quit, {}});
                return;
            }
            const double now = monotonicSeconds();
            if (deadline != waitForever && deadline <= now) return;
            const double wake = std::min(deadline, pads.nextUpdateAt());
            DWORD timeout = INFINITE;
            if (wake != waitForever) {
                // Rounded up, so that a wait never ends a hair before its
                // deadline and comes straight back for a zero-length wait.
                timeout =
                    static_cast<DWORD>(std::clamp(std::ceil((wake - now) * 1000.0), 0.0, 1e9));
            }
            spoken.sleeping();
            MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }

    // Of a picture that changes only some rows of the last (a step on the
    // map, the flames above the ground), only those rows are written, and
    // only the window rows they reach are enlarged and blitted; a picture
    // like the last one is not drawn at all.
    void present(const DisplayView& view) override {
        if (view.display == nullptr || view.width <= 0 || view.height <= 0) return;
        painter.take(view);
        // Minimized: the picture is painted when the window shows again.
        if (!ensureDib() || painter.holds(dibTarget())) return;
        const HDC dc = GetDC(window);
        if (dc == nullptr) {
            painter.forgetTarget();
            return;
        }
        const RowSpan rows = painter.paint(dibTarget());
        GdiFlush();
        if (rows.count > 0)
            BitBlt(dc, 0, rows.first, dibWidth, rows.count, memoryDc, 0, rows.first, SRCCOPY);
        ReleaseDC(window, dc);
    }

    // ---- The picture ----

    // The DIB section sized to the client area, made anew when that changed.
    bool ensureDib() {
        RECT client{};
        GetClientRect(window, &client);
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        if (width <= 0 || height <= 0) return false;  // minimized
        if (dib != nullptr && width == dibWidth && height == dibHeight) return true;
        if (dib != nullptr) {
            SelectObject(memoryDc, oldBitmap);
            DeleteObject(dib);
            dib = nullptr;
        }
        // Top-down 32-bit pixels: each one 0x00RRGGBB, the scaler's own layout.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dib = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dib == nullptr) return false;
        oldBitmap = SelectObject(memoryDc, dib);
        dibPixels = static_cast<std::uint32_t*>(bits);
        dibWidth = width;
        dibHeight = height;
        // Perhaps at the address of the one before: it holds nothing yet.
        painter.forgetTarget();
        return true;
    }

    PixelTarget dibTarget() const { return {dibPixels, dibWidth * 4, dibWidth, dibHeight}; }

    // Brings the DIB up to date with the last picture (black before the
    // first) and blits it whole.
    void showIn(HDC dc) {
        if (!ensureDib()) return;
        if (painter.paint(dibTarget()).count > 0) GdiFlush();
        BitBlt(dc, 0, 0, dibWidth, dibHeight, memoryDc, 0, 0, SRCCOPY);
    }

    void paint() {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        if (dc != nullptr) showIn(dc);
        EndPaint(window, &paint);
    }

    // Borderless over the whole monitor the window is on, and back to the
    // window as it was.
    void toggleFullScreen() {
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        if (!fullScreen) {
            windowedPlacement.length = sizeof windowedPlacement;
            GetWindowPlacement(window, &windowedPlacement);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
            const RECT& area = monitor.rcMonitor;
            SetWindowLongPtrW(window, GWL_STYLE, (style & ~windowedStyle) | WS_POPUP);
            SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                         area.bottom - area.top,
                         SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        } else {
            SetWindowLongPtrW(window, GWL_STYLE, (style & ~WS_POPUP) | windowedStyle);
            SetWindowPlacement(window, &windowedPlacement);
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                             SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        }
        fullScreen = !fullScreen;
        InvalidateRect(window, nullptr, FALSE);
    }

    // ---- Messages ----

    // Every message waiting now. The keyboard's are read here and never
    // dispatched: the system's handling of Alt and F10 would open the window
    // menu, which then takes the next key away from the game.
    void handleMessages() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitSeen = true;
                continue;
            }
            if (isKeyMessage(message.message)) {
                handleKey(message);
                continue;
            }
            DispatchMessageW(&message);
        }
        // The character of a key-down, when it types one, came right behind it.
        keys.flush(pending);
    }

    void handleKey(const MSG& message) {
        KeyMessage key;
        switch (message.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                // Posts the key's WM_CHAR, if it types one, right behind it.
                TranslateMessage(&message);
                key.kind = KeyMessage::Kind::keyDown;
                break;
            case WM_CHAR:
            case WM_SYSCHAR: key.kind = KeyMessage::Kind::character; break;
            default: return;  // key-ups and dead keys
        }
        key.code = static_cast<unsigned>(message.wParam);
        key.repeat = (message.lParam & (1 << 30)) != 0;
        key.alt = (message.lParam & (1 << 29)) != 0;
        key.ctrl = keyIsDown(VK_CONTROL);
        key.shift = keyIsDown(VK_SHIFT);
        key.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
        switch (keys.feed(key, pending)) {
            case WindowAction::none: break;
            case WindowAction::toggleFullScreen: toggleFullScreen(); break;
            case WindowAction::close: quitSeen = true; break;
        }
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DISPLAYCHANGE || message == WM_MOVE || message == WM_DPICHANGED)
            knownRefreshRate = 0.0;
        switch (message) {
            case WM_CLOSE: quitSeen = true; return 0;
            // Logging off or shutting down ends the game as closing it does;
            // nothing is saved, so the session may end at once.
            case WM_QUERYENDSESSION: return TRUE;
            case WM_ENDSESSION:
                if (wParam) quitSeen = true;
                return 0;
            // The pads are read only while the keys come to this window.
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                pads.focusChanged(message == WM_SETFOCUS, monotonicSeconds());
                return 0;
            case WM_DEVICECHANGE: pads.devicesChanged(monotonicSeconds()); return TRUE;
            case WM_ERASEBKGND: return 1;  // every pixel is painted from the DIB
            case WM_PAINT: paint(); return 0;
            case WM_SIZE:
                if (wParam != SIZE_MINIMIZED) InvalidateRect(window, nullptr, FALSE);
                return 0;
            case WM_DPICHANGED: {
                // Moved to a monitor of another scale: the size Windows suggests.
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            default: return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            auto* self = static_cast<Window*>(create->lpCreateParams);
            self->window = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        return self->handle(message, wParam, lParam);
    }
};

Session::Session() {
    const hosts::Options options = startOptions();
    if (options.help) {
        // No console to print on: the usage in a box, and the program ends.
        const std::u16string usage = utf16FromUtf8(hosts::usageText());
        MessageBoxW(nullptr, wide(usage), windowTitle, MB_OK | MB_ICONINFORMATION);
        ExitProcess(0);
    }
    std::u16string file = settingsFile();
    const hosts::Settings settings = loadSettings(file);
    window = std::make_unique<Window>(options.speak || settings.speech, settings, std::move(file));
    platform::startRun(*window);
    if (options.highContrast || settings.highContrast)
        platform::setLook(platform::Look::highContrast);
}

// The game has ended by now: nothing reaches the core after the window is gone.
Session::~Session() = default;

int Session::play(int (*game)()) {
    const int exitCode = game();
    window.reset();
    if (exitCode != 0) showErrorText();
    return exitCode;
}

}  // namespace hosts::win32
