// Dusk.Keepers in a browser page: one game after another, each started by a
// key on the end line of the one before.
#include "game/run_game.h"
#include "hosts/web/web_host.h"

int main() {
    static platform::WebPage page;
    for (;;) {
        page.startRun();
        const int exitCode = game::runGame();
        page.awaitNewGame(exitCode);
    }
}
