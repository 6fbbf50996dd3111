// The words the Windows program was started with, as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace hosts::win32 {

// The program's arguments after its own name, split as Windows' own
// programs split the wide command line (quotes keep blanks together), so a
// shortcut's "--speak" reads as it does for any program.
std::vector<std::string> commandLineArguments();

}  // namespace hosts::win32
