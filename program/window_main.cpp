// Dusk.Keepers: opens the window and plays one game in it.
#include "hosts/window/window_host.h"
#include "program/run_game.h"

int main() {
    hosts::window::Session session;
    return session.play([] { return game::runGame(); });
}
