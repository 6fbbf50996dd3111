// The game's window on Windows: opened for the run, closed when it ends.
#pragma once

#include <memory>

namespace platform::win32 {

class Win32Session {
public:
    Win32Session();   // opens the window and makes it the platform's host
    ~Win32Session();  // closes it
    Win32Session(const Win32Session&) = delete;
    Win32Session& operator=(const Win32Session&) = delete;

private:
    struct Window;
    std::unique_ptr<Window> window;
};

// After the window has closed: a run that ended badly shows what it wrote for
// the player in a message box, as the program has no console. Returns the
// exit code.
int finishRun(int exitCode);

}  // namespace platform::win32
