// The operating system's part of the platform core where the game writes its
// error lines on standard error and its picture files stand in the folder it
// is started in: on Linux, and in the page (whose files stand in its root,
// and whose standard error is the browser's console). The Windows program
// has its own (hosts/win32/win32_system.cpp).
#include <cstdio>

#include "platform/seam/operating_system.h"

namespace platform {

std::string_view missingPicturesAdvice() {
    return "start the game in the folder that holds its picture files";
}

void writeErrorText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
