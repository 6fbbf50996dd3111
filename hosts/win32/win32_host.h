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

}  // namespace platform::win32
