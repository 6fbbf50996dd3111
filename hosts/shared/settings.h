// The player's settings, kept between runs: whether speech is on (the speech
// key's last choice) and whether the high-contrast look is. A small text file
// of the user's, "speech=on\nhigh-contrast=off\n", in the folder each system
// keeps such files in (the page keeps the same text in its local storage).
// It is written whole or not at all; one that cannot be read or makes no
// sense is ignored with one warning line, and the game starts as if none
// were there.
#pragma once

#include <filesystem>

#include "hosts/shared/settings_text.h"

namespace hosts {

// The settings in `file`: the defaults when there is none, and the defaults
// with one warning line on standard error when it cannot be read or makes no
// sense.
Settings loadSettings(const std::filesystem::path& file);

// Writes `settings` to `file`, making its folder when there is none: into a
// new file beside it, then renamed over it, so that the file is always the
// old one or the new one whole. False, with one warning line on standard
// error and nothing left behind, when it cannot be written.
bool saveSettings(const std::filesystem::path& file, const Settings& settings);

// Where Linux keeps the file: dusk-keepers/settings in $XDG_CONFIG_HOME, else
// in ~/.config. Empty when neither can be named (a relative XDG_CONFIG_HOME
// counts as none). Either argument may be null.
std::filesystem::path xdgSettingsFile(const char* xdgConfigHome, const char* home);

}  // namespace hosts
