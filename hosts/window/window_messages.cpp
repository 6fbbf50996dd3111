#include "hosts/window/window_messages.h"

namespace hosts::window {

bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

namespace {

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
    if (!reason.empty()) line += std::string(": ") + std::string(reason);
    return line +
           "; play it in a graphical session (a desktop, or ssh -X), where DISPLAY names a"
           " running X display or WAYLAND_DISPLAY a Wayland compositor";
}

}  // namespace hosts::window
