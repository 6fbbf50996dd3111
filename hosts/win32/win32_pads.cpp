#include "hosts/win32/win32_pads.h"

#include <dbt.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace hosts::win32 {

namespace {

// Only the system's own folder is searched: a DLL of the same name beside the
// program, or in the folder it was started from, is never loaded in its place.
// The newer XInput first, then the one every Windows since Vista has.
HMODULE loadXInput() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"})
        if (HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
            return library;
    return nullptr;
}

// The interface class of human interface devices, which pads are among.
constexpr GUID hidInterfaces{
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

constexpr DWORD notConnected = ERROR_DEVICE_NOT_CONNECTED;

}  // namespace

// XInput's XINPUT_STATE, declared here so that no XInput header is needed.
struct Pads::GamepadState {
    DWORD packetNumber;
    WORD buttons;
    BYTE leftTrigger;
    BYTE rightTrigger;
    SHORT thumbLeftX;
    SHORT thumbLeftY;
    SHORT thumbRightX;
    SHORT thumbRightY;
};

Pads::Pads() : library(loadXInput()) {
    if (library != nullptr)
        getState = reinterpret_cast<GetState>(
            reinterpret_cast<void*>(GetProcAddress(library, "XInputGetState")));
}

Pads::~Pads() {
    if (notification != nullptr) UnregisterDeviceNotification(notification);
    if (library != nullptr) FreeLibrary(library);
}

void Pads::watchDevices(HWND window) {
    if (getState == nullptr) return;
    // Windows tells every top-level window that devices changed; this asks for
    // the arrival and removal of each pad as well. Either one is enough.
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = hidInterfaces;
    notification = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void Pads::focusChanged(bool focused, double now) {
    if (!focused && polling.focused()) {
        // What is held now is let go: no direction repeats in a window that
        // does not have the keys, and a button still held when the focus
        // comes back counts as a new press.
        mapping.releaseAll(now);
    }
    polling.focusChanged(focused, now);
}

bool Pads::readSlot(int slot, double now, std::vector<std::string>& keys) {
    GamepadState state{};
    if (getState(static_cast<DWORD>(slot), &state) != ERROR_SUCCESS) {
        // Gone: a pad that leaves mid-battle takes only its own holds along.
        if (connected[slot]) mapping.disconnect(slot);
        connected[slot] = false;
        return false;
    }
    connected[slot] = true;
    mapping.feed(slot, padStateOf(state.buttons, state.thumbLeftX, state.thumbLeftY), now,
                 lastReads, keys);
    return true;
}

void Pads::update(double now, GameReads reads, std::vector<platform::HostEvent>& events) {
    if (getState == nullptr) return;
    lastReads = reads;
    std::vector<std::string> keys;
    const PadPolling::Due due = polling.due(now);
    if (due != PadPolling::Due::nothing) {
        int answered = 0;
        for (int slot = 0; slot < padSlots; ++slot)
            if (due == PadPolling::Due::everySlot || connected[slot])
                answered += readSlot(slot, now, keys) ? 1 : 0;
        polling.readDone(due, now, answered);
    }
    if (polling.focused()) mapping.repeatDue(now, reads, keys);
    for (std::string& key : keys)
        events.push_back({platform::HostEvent::Kind::keyDown, std::move(key)});
}

double Pads::nextUpdateAt() const {
    if (getState == nullptr || !polling.focused()) return platform::waitForever;
    return std::min(polling.nextReadAt(), mapping.nextRepeatAt());
}

}  // namespace hosts::win32
