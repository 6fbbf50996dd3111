/*
 * Turns Settings into lines of name=on or name=off and back. Reading starts from the defaults and
 * changes a field when its name turns up, so the order of lines is free, and one malformed line
 * rejects the whole text.
 */
#include "hosts/shared/settings_text.h"

namespace hosts {

namespace {

constexpr std::string_view speechName = "speech";
constexpr std::string_view highContrastName = "high-contrast";

std::string_view onOff(bool on) {
    return on ? "on" : "off";
}

}  // namespace

std::string settingsText(const Settings& settings) {
    std::string text;
    text.append(speechName).append("=").append(onOff(settings.speech)).append("\n");
    text.append(highContrastName).append("=").append(onOff(settings.highContrast)).append("\n");
    return text;
}

std::optional<Settings> settingsFromText(std::string_view text, std::string* whyNot) {
    Settings settings;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline: `end` is then npos, the line is all that was left,
        // and emptying `text` ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // A file saved by an editor on Windows ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        const std::string_view name = line.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : line.substr(equals + 1);
        // The value must match exactly, even for an unknown name: "volume=on" passes, "volume=7"
        // and "speech=on " with its trailing space do not.
        if (equals == std::string_view::npos || name.empty() || (value != "on" && value != "off")) {
            if (whyNot != nullptr)
                *whyNot = "line " + std::to_string(lineNumber) + " is not name=on or name=off";
            return std::nullopt;
        }
        // A repeated name takes its last value: "speech=on" followed by "speech=off" leaves speech
        // off.
        if (name == speechName) settings.speech = value == "on";
        if (name == highContrastName) settings.highContrast = value == "on";
    }
    return settings;
}

}  // namespace hosts
