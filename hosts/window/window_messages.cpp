/*
 * Builds the one-line texts that tell the player why there is no window, as plain string work
 * without calls to the window library. noDisplayLine grows clause by clause, with isSet deciding
 * which environment values count as given; failureLine and lostDisplayLine just join their
 * arguments.
 */
#include "hosts/window/window_messages.h"

namespace hosts::window {

// The null test must come first, because value[0] cannot be read through a null pointer.
bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

namespace {

// With ":0" for DISPLAY this gives "DISPLAY=:0"; null and "" both give "DISPLAY is not set".
std::string setting(const char* name, const char* value) {
    return isSet(value) ? std::string(name) + "=" + value : std::string(name) + " is not set";
}

}  // namespace

std::string failureLine(std::string_view what, std::string_view reason, std::string_view tried) {
    std::string line(what);
    line += ": ";
    if (!reason.empty()) return line += reason;
    line += "the window library gave no reason when ";
    return line += tried;
}

std::string noDisplayLine(const DisplaySettings& settings, std::string_view reason) {
    std::string line = "no display could be opened (" + setting("DISPLAY", settings.display) +
                       ", " + setting("WAYLAND_DISPLAY", settings.waylandDisplay);
    if (isSet(settings.videoDriver))
        line += std::string(", SDL_VIDEODRIVER=") + settings.videoDriver;
    line += ")";
    // A socket's bare name is looked for in the session's runtime folder.
    const bool runtimeFolderMissing = isSet(settings.waylandDisplay) &&
                                      settings.waylandDisplay[0] != '/' &&
                                      !isSet(settings.waylandSocket) && !isSet(settings.runtimeDir);
    // WAYLAND_DISPLAY "wayland-0" with the other two variables unset adds this clause; a full path
    // such as "/tmp/wl", or a set WAYLAND_SOCKET, does not.
    if (runtimeFolderMissing)
        line += std::string(
                    ": XDG_RUNTIME_DIR is not set, so the runtime folder that holds the"
                    " Wayland compositor's socket ") +
                settings.waylandDisplay + " is unknown";
    // The runtime folder clause already used the colon, so the reason then follows a semicolon.
    if (!reason.empty()) line += (runtimeFolderMissing ? "; " : ": ") + std::string(reason);
    return line +
           "; play it in a graphical session (a desktop, or ssh -X), where DISPLAY names a"
           " running X display or WAYLAND_DISPLAY a Wayland compositor";
}

std::string lostDisplayLine(std::string_view server) {
    return "the display went away: the connection to " + std::string(server) +
           " was lost, and the game cannot go on without it";
}

}  // namespace hosts::window
