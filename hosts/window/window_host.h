// The game's desktop window: opened for the run, closed when it ends.
#pragma once

#include <memory>

namespace hosts::window {

class Session {
public:
    Session();   // opens the window and makes it the platform's host
    ~Session();  // closes it and restores the desktop
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one game in the window; returns its exit code.
    int play(int (*game)());

private:
    struct Window;
    std::unique_ptr<Window> window;
};

}  // namespace hosts::window
