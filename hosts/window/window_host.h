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

}  // namespace platform
