// Paths of the Windows program: its folder, the picture files in it, and the
// folder's name for the player's eyes. Windows names files in UTF-16 and the
// game in UTF-8; the wide names are what reach the file system, so a folder
// with any letters works. Plain C++ (no windows.h), checked on Linux too;
// char16_t is the width of Windows' wchar_t.
#pragma once

#include <string>
#include <string_view>

namespace hosts::win32 {

// UTF-8 to UTF-16; a broken sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);

// The folder of the program's own file, from its full path as Windows gives
// it: everything before the last separator ("C:\Games\Dusk"), the root of a
// drive with its backslash ("C:\").
std::u16string folderOf(std::u16string_view programPath);

// The file `fileName` (UTF-8, as the game names it) in `folder`: a name of
// its own folder ("C:\...", "\\server\...", "\..." ) stands alone; forward
// slashes become backslashes, which long "\\?\" paths need.
std::u16string pathInFolder(std::u16string_view folder, std::string_view fileName);

// The folder as the player would write it: UTF-8, without the "\\?\" prefix
// of a long path.
std::string folderForPlayer(std::u16string_view folder);

}  // namespace hosts::win32
