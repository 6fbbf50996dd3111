#include "hosts/window/window_pads.h"

#include <array>
#include <limits>
#include <utility>

#include "hosts/shared/pad_stick.h"
#include "hosts/window/window_device_watch.h"

namespace hosts::window {

namespace {

constexpr double never = std::numeric_limits<double>::infinity();
constexpr double readEvery = 1.0 / padReadsPerSecond;
// How long the pads are looked for after a device appeared: the system may
// still be giving the new device its permissions.
constexpr double lookForArrivalSeconds = 2.0;
constexpr char inputDevices[] = "/dev/input";

constexpr std::array<std::pair<SDL_GameControllerButton, hosts::PadButton>, hosts::padButtonCount>
    buttons{{
        {SDL_CONTROLLER_BUTTON_A, hosts::PadButton::a},
        {SDL_CONTROLLER_BUTTON_B, hosts::PadButton::b},
        {SDL_CONTROLLER_BUTTON_X, hosts::PadButton::x},
        {SDL_CONTROLLER_BUTTON_Y, hosts::PadButton::y},
        {SDL_CONTROLLER_BUTTON_BACK, hosts::PadButton::back},
        {SDL_CONTROLLER_BUTTON_START, hosts::PadButton::start},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, hosts::PadButton::up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, hosts::PadButton::down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, hosts::PadButton::left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, hosts::PadButton::right},
    }};

hosts::PadState stateOf(SDL_GameController* pad) {
    hosts::PadState state;
    for (const auto& [sdlButton, button] : buttons)
        state.setPressed(button, SDL_GameControllerGetButton(pad, sdlButton) != 0);
    state.stickX = hosts::stickAxisShare(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    state.stickY = hosts::stickAxisShare(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    return state;
}

}  // namespace

WindowPads::WindowPads(SDL_Window* window, Uint32 devicesChanged)
    : devicesChanged_(devicesChanged) {
    // The host updates the pads when it reads them; left to the library, every
    // event wait would poll them, and wake, hundreds of times a second.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    subsystemOn_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemOn_) return;  // the keyboard still plays
    // Read as states, not queued as events that nobody takes.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    focused_ = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    openArrivedPads();
    watch_ = std::make_unique<DeviceWatch>(inputDevices, devicesChanged_);
}

WindowPads::~WindowPads() {
    watch_.reset();
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    if (subsystemOn_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

double WindowPads::nextReadAt() const {
    const bool reading = (!open_.empty() && focused_) || lastRead_ < lookUntil_;
    return reading ? lastRead_ + readEvery : never;
}

void WindowPads::handle(const SDL_Event& event, double now) {
    if (!subsystemOn_) return;
    if (event.type == devicesChanged_) {
        lookUntil_ = now + lookForArrivalSeconds;
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        // Nothing is read while the window is away, so every hold ends now
        // rather than repeating into the game on the way back.
        mapping_.releaseAll(now);
    }
}

void WindowPads::readIfDue(double now, hosts::GameReads reads,
                           std::vector<platform::HostEvent>& events) {
    if (now < nextReadAt()) return;
    read(now, reads, events);
}

void WindowPads::read(double now, hosts::GameReads reads,
                      std::vector<platform::HostEvent>& events) {
    lastRead_ = now;
    SDL_GameControllerUpdate();
    closeDepartedPads();
    openArrivedPads();
    if (!focused_) return;
    std::vector<std::string> keys;
    for (const auto& [id, pad] : open_) mapping_.feed(id, stateOf(pad), now, reads, keys);
    for (std::string& key : keys)
        events.push_back({platform::HostEvent::Kind::keyDown, std::move(key)});
}

void WindowPads::closeDepartedPads() {
    for (auto it = open_.begin(); it != open_.end();) {
        if (SDL_GameControllerGetAttached(it->second)) {
            ++it;
            continue;
        }
        mapping_.disconnect(it->first);
        SDL_GameControllerClose(it->second);
        it = open_.erase(it);
    }
}

void WindowPads::openArrivedPads() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        if (id < 0 || open_.count(id) != 0 || !SDL_IsGameController(index)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(index)) open_[id] = pad;
    }
}

}  // namespace hosts::window
