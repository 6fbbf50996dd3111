// How the program ends.
#pragma once

#include <string_view>

namespace platform {

// Ends the program with exit code 0, restoring the display it started in.
[[noreturn]] void endProgram();
// The fatal-error screen ("File not found", "Illegal function call"), then exit
// code 1. Standard error gets the message too, followed by `detail` when there
// is one ("File not found: sword.gfx (in /home/player/games)").
[[noreturn]] void fatalError(std::string_view message, std::string_view detail = {});

// A fault in the program itself, which no player can cause: one line on
// standard error ("dusk-keepers: internal error: <what>"), then abort.
[[noreturn]] void internalError(std::string_view what);

// One line on standard error with the program's name in front:
// "dusk-keepers: <line>".
void writeErrorLine(std::string_view line);

// Everything writeErrorLine has written on standard error during the run,
// line ends and all, for a host that also shows it where no terminal shows
// standard error.
std::string_view errorLinesWritten();

// Thrown by endProgram and by the fatal-error screen once it is done; caught
// where the game is run, so the window is closed in one place.
struct ProgramEnd {
    int exitCode = 0;
};

}  // namespace platform
