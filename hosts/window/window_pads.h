// The game pads of the window: read through the window library's game
// controllers and turned into the PC's keys by hosts/shared/pad_mapping.h.
//
// Idle costs nothing: the library's own joystick updates, which would make
// its event wait poll hundreds of times a second while a pad is open, are
// off; the host reads the pads itself, at most 60 times a second, and only
// while a pad is connected and the window has the focus. A pad that arrives
// while none is connected is noticed through the folder of input devices
// (window_device_watch.h), never by polling.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <vector>

#include "hosts/shared/pad_mapping.h"
#include "platform/seam/host.h"

namespace hosts::window {

class DeviceWatch;

inline constexpr double padReadsPerSecond = 60.0;

class WindowPads {
public:
    // Opens the pads connected now. `devicesChanged` is the event type that
    // the device watch posts into the window's queue.
    WindowPads(SDL_Window* window, Uint32 devicesChanged);
    ~WindowPads();
    WindowPads(const WindowPads&) = delete;
    WindowPads& operator=(const WindowPads&) = delete;

    // When the host must next read the pads (monotonic seconds); never while
    // there is nothing to read.
    double nextReadAt() const;
    // The window's focus, and the device watch's news.
    void handle(const SDL_Event& event, double now);
    // Reads the pads when due: their presses become key-downs in `events`.
    void readIfDue(double now, hosts::GameReads reads, std::vector<platform::HostEvent>& events);

private:
    void openArrivedPads();
    void closeDepartedPads();
    void read(double now, hosts::GameReads reads, std::vector<platform::HostEvent>& events);

    bool subsystemOn_ = false;
    bool focused_ = false;
    Uint32 devicesChanged_ = 0;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    hosts::PadMapping mapping_;
    double lastRead_ = 0.0;
    // After a device appears, the library may take a moment to offer it: it
    // is looked for at the reading pace until then.
    double lookUntil_ = 0.0;
    std::unique_ptr<DeviceWatch> watch_;
};

}  // namespace hosts::window
