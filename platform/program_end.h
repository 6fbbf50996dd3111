// How the program ends.
#pragma once

#include <string_view>

namespace platform {

// Ends the program with exit code 0, restoring the display it started in.
[[noreturn]] void endProgram();
// The fatal-error screen ("File not found", "Illegal function call"), then exit code 1.
[[noreturn]] void fatalError(std::string_view message);

// Thrown by endProgram and by the fatal-error screen once it is done; caught
// where the game is run, so the window is closed in one place.
struct ProgramEnd {
    int exitCode = 0;
};

}  // namespace platform
