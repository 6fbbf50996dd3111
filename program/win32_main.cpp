// Dusk.Keepers for Windows: opens the window and plays one game in it.
#include "hosts/win32/win32_host.h"
#include "program/run_game.h"

int main() {
    hosts::win32::Session session;
    return session.play([] { return game::runGame(); });
}
