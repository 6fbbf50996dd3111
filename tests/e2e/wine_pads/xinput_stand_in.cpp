// A stand-in for the system's XInput, for the Wine scenarios: the test puts it
// into the Wine prefix's system folder under XInput's names, and sets the
// state of its four pads from the Linux side through a small shared file,
// which this maps into memory (so a read costs the game no more than the
// real one). The file, named by DUSK_TEST_PADS, holds for each pad
//   uint32 connected, uint16 buttons (XInput's bits), uint16 unused,
//   int16 left stick x, int16 left stick y (up is positive), uint32 unused
// and after the four, uint32 reads of each pad: how often the game asked.
// Each copy loaded appends its own path to the file named by
// DUSK_TEST_PADS_LOG, so the test sees which one the game took.
#include <windows.h>

#include <cstdint>

namespace {

struct Slot {
    std::uint32_t connected;
    std::uint16_t buttons;
    std::uint16_t unused;
    std::int16_t thumbLeftX;
    std::int16_t thumbLeftY;
    std::uint32_t packet;
};

struct Shared {
    Slot slots[4];
    std::uint32_t reads[4];
};

struct Gamepad {
    WORD wButtons;
    BYTE bLeftTrigger;
    BYTE bRightTrigger;
    SHORT sThumbLX;
    SHORT sThumbLY;
    SHORT sThumbRX;
    SHORT sThumbRY;
};

struct State {
    DWORD dwPacketNumber;
    Gamepad Gamepad;
};

struct Capabilities {
    BYTE Type;
    BYTE SubType;
    WORD Flags;
    Gamepad Gamepad;
    WORD leftMotorSpeed;
    WORD rightMotorSpeed;
};

Shared* shared = nullptr;
bool sharedTried = false;

Shared* sharedFile() {
    if (sharedTried) return shared;
    sharedTried = true;
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"DUSK_TEST_PADS", path, MAX_PATH) == 0) return nullptr;
    const HANDLE file =
        CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const HANDLE mapping =
        CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, sizeof(Shared), nullptr);
    CloseHandle(file);
    if (mapping == nullptr) return nullptr;
    shared = static_cast<Shared*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(Shared)));
    CloseHandle(mapping);
    return shared;
}

const Slot* connectedSlot(DWORD index) {
    Shared* pads = sharedFile();
    if (pads == nullptr || index >= 4) return nullptr;
    InterlockedIncrement(reinterpret_cast<volatile LONG*>(&pads->reads[index]));
    return pads->slots[index].connected ? &pads->slots[index] : nullptr;
}

void logLoadedCopy(HINSTANCE self) {
    wchar_t log[MAX_PATH];
    wchar_t own[MAX_PATH];
    if (GetEnvironmentVariableW(L"DUSK_TEST_PADS_LOG", log, MAX_PATH) == 0) return;
    const DWORD length = GetModuleFileNameW(self, own, MAX_PATH);
    char line[4 * MAX_PATH + 2];
    int size = WideCharToMultiByte(CP_UTF8, 0, own, static_cast<int>(length), line, sizeof line - 2,
                                   nullptr, nullptr);
    line[size++] = '\n';
    const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) logLoadedCopy(self);
    return TRUE;
}

__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD index, State* state) {
    const Slot* slot = connectedSlot(index);
    if (slot == nullptr) return ERROR_DEVICE_NOT_CONNECTED;
    *state = {};
    state->dwPacketNumber = slot->packet;
    state->Gamepad.wButtons = slot->buttons;
    state->Gamepad.sThumbLX = slot->thumbLeftX;
    state->Gamepad.sThumbLY = slot->thumbLeftY;
    return ERROR_SUCCESS;
}

__declspec(dllexport) DWORD WINAPI XInputSetState(DWORD index, void*) {
    Shared* pads = sharedFile();
    if (pads == nullptr || index >= 4 || !pads->slots[index].connected)
        return ERROR_DEVICE_NOT_CONNECTED;
    return ERROR_SUCCESS;
}

__declspec(dllexport) DWORD WINAPI XInputGetCapabilities(DWORD index, DWORD, Capabilities* caps) {
    Shared* pads = sharedFile();
    if (pads == nullptr || index >= 4 || !pads->slots[index].connected)
        return ERROR_DEVICE_NOT_CONNECTED;
    *caps = {};
    caps->Type = 1;     // a gamepad
    caps->SubType = 1;  // of the usual kind
    return ERROR_SUCCESS;
}

__declspec(dllexport) void WINAPI XInputEnable(BOOL) {}

}  // extern "C"
