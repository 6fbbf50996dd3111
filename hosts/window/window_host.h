// The game's desktop window: opened for the run, closed when it ends.
#pragma once

#include <memory>

namespace hosts::window {

class Session {
public:
    Session();  // opens the window and makes it the platform's host
    // The same, with what the command line asks for (--speak,
    // --high-contrast); with --help, no window: play prints the usage.
    Session(int argc, const char* const argv[]);
    ~Session();  // closes it and restores the desktop
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one game in the window; returns its exit code.
    int play(int (*game)());

private:
    struct Window;
    std::unique_ptr<Window> window;  // none with --help
};

}  // namespace hosts::window
