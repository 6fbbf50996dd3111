/*
 * Has Windows split the command line, then copies the arguments into UTF-8 strings.
 */
#include "hosts/win32/win32_command_line.h"

#include <windows.h>
// After windows.h, which it needs: the command line's splitting.
#include <shellapi.h>

#include "hosts/win32/win32_paths.h"

namespace hosts::win32 {

std::vector<std::string> commandLineArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    // Word 0 is the program's name: for dusk-keepers.exe --speak, count is 2 and only words[1] is
    // kept.
    for (int i = 1; i < count; ++i)
        arguments.push_back(utf8FromUtf16(reinterpret_cast<const char16_t*>(words[i])));
    LocalFree(words);
    return arguments;
}

}  // namespace hosts::win32
