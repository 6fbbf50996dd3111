// What the Windows program's own files need of its operating-system part
// (win32_system.cpp, which also serves platform/seam/operating_system.h).
#pragma once

#include <string>

namespace hosts::win32 {

// The folder of the program's file, where its picture files lie.
const std::u16string& programFolder();

// The program has no console: what the run wrote for the player on standard
// error (also written there when one is attached) is shown in a message box,
// as sentences, when the run ends badly. Nothing is shown when nothing was
// written.
void showErrorText();

// Windows' own words for an error code or a COM result ("Class not
// registered"), without the closing full stop; the number when it has none.
std::string windowsReason(unsigned long error);

// Reaches the wide-character Windows calls: char16_t is wchar_t's width there.
inline const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace hosts::win32
