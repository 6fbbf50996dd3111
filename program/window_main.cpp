// Dusk.Keepers: opens the window and plays one game in it.
#include "hosts/window/window_host.h"
#include "program/run_game.h"

int main() {
    int exitCode = 0;
    {
        platform::WindowSession session;
        exitCode = game::runGame();
    }
    return platform::finishRun(exitCode);
}
