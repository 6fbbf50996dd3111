// Tells every top-level window that the system's devices changed, as Windows
// does when a device is plugged in or out: the Wine scenarios run it after
// connecting or disconnecting a pad of the XInput stand-in.
#include <windows.h>
// After windows.h, which it needs.
#include <dbt.h>

int main() {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0,
                               SMTO_ABORTIFHUNG, 5000, &result)
               ? 0
               : 1;
}
