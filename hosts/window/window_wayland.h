// What the window host asks a Wayland compositor's client library itself,
// because the window library does not tell it: whether the connection has
// failed. The window library then reports its end as a quit, the same event
// a player's quit brings. Everything that knows Wayland is in
// window_wayland.cpp; built without it, or with the window on another window
// system, the answer is "no".
#pragma once

struct SDL_Window;

namespace hosts::window::wayland {

// Whether the connection to the Wayland compositor that shows `window` has
// failed: the compositor ended, or dropped the game.
bool connectionLost(SDL_Window* window);

}  // namespace hosts::window::wayland
