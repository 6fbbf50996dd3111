// Dusk.Keepers for Windows: opens the window and plays one game in it.
#include "hosts/win32/win32_host.h"
#include "program/run_game.h"

int main() {
    int exitCode = 0;
    {
        platform::win32::Win32Session session;
        exitCode = game::runGame();
    }
    return platform::win32::finishRun(exitCode);
}
