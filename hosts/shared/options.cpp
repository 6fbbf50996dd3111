/*
 * Turns the argument list into three independent flags and supplies the usage text. Parsing only
 * ever sets flags, so order and repeats make no difference, and acting on the result is left to
 * the caller.
 */
#include "hosts/shared/options.h"

#include <string_view>

namespace hosts {

Options parseOptions(int argc, const char* const argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        // A string_view must not be built from a null pointer; as a view, the argument is compared
        // by its characters.
        if (argv[i] == nullptr) continue;
        const std::string_view argument = argv[i];
        if (argument == "--speak")
            options.speak = true;
        else if (argument == "--high-contrast")
            options.highContrast = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
    }
    return options;
}

std::string_view usageText() {
    // The view refers to a string literal, so it stays valid for the whole run.
    return "Usage: dusk-keepers [--speak] [--high-contrast]\n"
           "  --speak          say the screen's text and what the pictures show\n"
           "  --high-contrast  show the pictures in colours that stand out for low vision\n"
           "  --help           show this and end\n"
           "While playing, F5 says the whole screen again and F6 turns speech on and off.\n"
           "Both choices can be kept in the settings file (speech=on, high-contrast=on).\n";
}

}  // namespace hosts
