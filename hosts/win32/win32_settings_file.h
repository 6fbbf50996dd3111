// The player's settings on Windows: Dusk.Keepers\settings in the user's
// roaming application data (the folder %APPDATA% names), which follows the
// player to another machine of the same account. Read and written with
// Windows' own file calls, by wide-character names: the C++ library's files
// and paths would make the program three times as large.
#pragma once

#include <string>

#include "hosts/shared/settings_text.h"

namespace hosts::win32 {

// The file's full name; empty when Windows names no such folder.
std::u16string settingsFile();

// The settings in `file`: the defaults when there is none, and the defaults
// with one warning line when it cannot be read or makes no sense.
hosts::Settings loadSettings(const std::u16string& file);

// Writes the file whole or not at all: into a new file beside it, then moved
// over it. False, with one warning line and nothing left behind, when it
// cannot be written.
bool saveSettings(const std::u16string& file, const hosts::Settings& settings);

}  // namespace hosts::win32
