// Dusk.Keepers: opens the window and plays one game in it.
#include "game/run_game.h"
#include "hosts/window/window_host.h"

int main() {
    platform::WindowSession session;
    return game::runGame();
}
