// Dusk.Keepers in a browser page: one game after another, each started by a
// key on the end line of the one before.
#include "hosts/web/web_host.h"
#include "program/run_game.h"

int main() {
    hosts::web::Session session;
    return session.play([] { return game::runGame(); });
}
