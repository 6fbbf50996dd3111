// The command line every host reads the same way: --speak (say the screen
// from the start), --high-contrast (the look for low vision) and --help.
// Anything else is ignored, as the game has always ignored its arguments.
#pragma once

#include <string_view>

namespace hosts {

struct Options {
    bool speak = false;
    bool highContrast = false;
    bool help = false;  // the usage is printed and the program ends
};

// The options among argv[1] .. argv[argc - 1].
Options parseOptions(int argc, const char* const argv[]);

// What --help prints: the options and the listener's keys, a line each.
std::string_view usageText();

}  // namespace hosts
