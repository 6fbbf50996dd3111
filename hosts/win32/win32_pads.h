// The pads of the Windows program: XInput, loaded at run time from the
// system's own folder, read as hosts/win32/win32_pad_polling.h says, and
// turned into the keyboard's key strings by the shared mapping.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

#include "hosts/shared/pad_mapping.h"
#include "hosts/win32/win32_pad_polling.h"
#include "platform/seam/host.h"

namespace hosts::win32 {

class Pads {
public:
    Pads();  // finds XInput; without it the pads are simply never read
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Asks the system to tell `window` when a device comes or goes.
    void watchDevices(HWND window);
    // The window's WM_DEVICECHANGE.
    void devicesChanged(double now) { polling.devicesChanged(now); }
    // The window gained or lost focus: without it, the pads are let go.
    void focusChanged(bool focused, double now);
    // Reads the pads if that is due, and appends the keys of what they did
    // and of a held direction's repeats as key-downs.
    void update(double now, GameReads reads, std::vector<platform::HostEvent>& events);
    // When update() has something to do next; infinity when it has nothing
    // to do until a message comes.
    double nextUpdateAt() const;

private:
    struct GamepadState;
    bool readSlot(int slot, double now, std::vector<std::string>& keys);

    HMODULE library = nullptr;
    using GetState = DWORD(WINAPI*)(DWORD, void*);
    GetState getState = nullptr;
    HDEVNOTIFY notification = nullptr;
    PadPolling polling;
    PadMapping mapping;
    GameReads lastReads = GameReads::keys;
    std::array<bool, padSlots> connected{};
};

}  // namespace hosts::win32
