// The player's settings and the text of their file, "speech=on\nhigh-contrast=off\n":
// what every host keeps, whatever it keeps the text in (a file, the page's
// local storage). Apart from the file's reading and writing (settings.h), so
// that a host with files of its own takes only this.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hosts {

struct Settings {
    bool speech = false;
    bool highContrast = false;
    bool operator==(const Settings&) const = default;
};

// The file's text for `settings`: every setting, a line each.
std::string settingsText(const Settings& settings);

// The settings a file's text holds; what is not named keeps its default, and
// a name this version does not know is passed over (a later version's). None
// when a line is not name=on or name=off, with the reason in `whyNot`.
std::optional<Settings> settingsFromText(std::string_view text, std::string* whyNot = nullptr);

}  // namespace hosts
