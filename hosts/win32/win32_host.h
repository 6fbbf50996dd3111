// The game's window on Windows: opened for the run, closed when it ends.
#pragma once

#include <memory>

namespace hosts::win32 {

class Session {
public:
    Session();   // opens the window and makes it the platform's host
    ~Session();  // closes it
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one game in the window and closes it; a game that ended badly
    // then shows what it wrote for the player in a message box, as the
    // program has no console. Returns the game's exit code.
    int play(int (*game)());

private:
    struct Window;
    std::unique_ptr<Window> window;
};

}  // namespace hosts::win32
