// The lines the window host ends a run with when it cannot have its window:
// each says what failed and why, in the window library's words where it gave
// any, and otherwise what was being tried.
#pragma once

#include <string>
#include <string_view>

namespace hosts::window {

// "<what>: <reason>", or, with an empty reason,
// "<what>: the window library gave no reason when <tried>".
std::string failureLine(std::string_view what, std::string_view reason, std::string_view tried);

// Whether an environment value is there and not empty.
bool isSet(const char* value);

// What the player's session offers to show a window: the values of DISPLAY,
// WAYLAND_DISPLAY, SDL_VIDEODRIVER, XDG_RUNTIME_DIR and WAYLAND_SOCKET
// (nullptr when not set).
struct DisplaySettings {
    const char* display = nullptr;
    const char* waylandDisplay = nullptr;
    const char* videoDriver = nullptr;
    const char* runtimeDir = nullptr;
    const char* waylandSocket = nullptr;
};

// No window system could be reached: where the game looked, what kept it
// from the Wayland compositor that WAYLAND_DISPLAY names when it could not
// even look (the runtime folder that holds the socket is not named), the
// window library's reason (may be empty), and how to get a window.
std::string noDisplayLine(const DisplaySettings& settings, std::string_view reason);

// The display went away under the game: "the display went away: the
// connection to <server> was lost", with `server` the X server or Wayland
// compositor by name.
std::string lostDisplayLine(std::string_view server);

}  // namespace hosts::window
