/*
 * Reads the connection's error state from the Wayland client library, or answers false when built
 * without it.
 */
#include "hosts/window/window_wayland.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if DUSK_WITH_WAYLAND && defined(SDL_VIDEO_DRIVER_WAYLAND)

#include <wayland-client-core.h>

namespace hosts::window::wayland {

bool connectionLost(SDL_Window* window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    // The subsystem is tested before info.wl is read, because the info is a union and holds
    // another system's handles otherwise.
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr)
        return false;
    return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace hosts::window::wayland

#else  // built without Wayland's client library: the window library's word stands

namespace hosts::window::wayland {

bool connectionLost(SDL_Window*) {
    return false;
}

}  // namespace hosts::window::wayland

#endif
