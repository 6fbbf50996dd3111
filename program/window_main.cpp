// Dusk.Keepers: opens the window and plays one game in it, spoken or in
// high contrast when the command line asks.
#include "hosts/window/window_host.h"
#include "program/run_game.h"

int main(int argc, char* argv[]) {
    hosts::window::Session session(argc, argv);
    return session.play([] { return game::runGame(); });
}
