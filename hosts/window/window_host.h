// The game's desktop window: opened for the run, closed when it ends.
#pragma once

#include <memory>

namespace platform {

class WindowSession {
public:
    WindowSession();   // opens the window and makes it the platform's host
    ~WindowSession();  // closes it and restores the desktop
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

private:
    struct Window;
    std::unique_ptr<Window> window;
};

// After the window has closed: a run that ended badly, where no terminal
// shows standard error (a game started from the desktop's menu), shows what
// it wrote there in a message box, as sentences. Returns the exit code.
int finishRun(int exitCode);

}  // namespace platform
