// Dusk.Keepers for Windows: opens the window and plays one game in it. A run
// that ends badly shows what it wrote for the player in a message box, as
// the program has no console.
#include "game/run_game.h"
#include "hosts/win32/win32_host.h"
#include "hosts/win32/win32_system.h"

int main() {
    int exitCode = 0;
    {
        platform::win32::Win32Session session;
        exitCode = game::runGame();
    }
    if (exitCode != 0) platform::win32::showErrorText();
    return exitCode;
}
