// dusk-bare-window.exe: the least a Windows window of the game's size costs,
// for tools/measure_windows.py to set the Windows program's figures beside
// in the same run. Opens a window titled as the game's, 1280 x 960 inside or
// the largest 4:3 size the work area holds, at the work area's corner (the
// start-up timer reads it back, so all of it must be on the screen); paints
// it grey (not black, so the timer sees the first paint) and waits in its
// message queue; ends at a key or when the window is closed.
#include <windows.h>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = BeginPaint(window, &paint);
            const HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
            FillRect(dc, &paint.rcPaint, grey);
            DeleteObject(grey);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_CLOSE: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int main() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.lpszClassName = L"DuskBareWindow";
    if (RegisterClassExW(&type) == 0) return 1;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    int width = 1280, height = 960;
    const int roomWidth = work.right - work.left - (frame.right - frame.left);
    const int roomHeight = work.bottom - work.top - (frame.bottom - frame.top);
    if (roomWidth < width || roomHeight < height) {
        width = roomWidth * 3 <= roomHeight * 4 ? roomWidth : roomHeight * 4 / 3;
        height = width * 3 / 4;
    }
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const HWND window = CreateWindowExW(
        0, type.lpszClassName, L"Dusk.Keepers", WS_OVERLAPPEDWINDOW, work.left, work.top,
        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
