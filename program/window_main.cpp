// Dusk.Keepers: opens the window and plays one game in it.
#include "hosts/window/window_host.h"
#include "program/run_game.h"

int main() {
    platform::WindowSession session;
    return game::runGame();
}
