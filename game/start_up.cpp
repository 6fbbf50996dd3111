// Start-up: a new game from nothing, then the map screen.
#include "game/battle_images.h"
#include "game/game_state.h"
#include "game/map_rows.h"
#include "game/next.h"
#include "platform/platform.h"

namespace game {

Next startUp() {
    // Every run is a new game: nothing of an earlier game may carry over.
    game = GameState{};

    game.artMenuEntry2 = "2) ??????Combo  ";
    game.magicMenuEntry2 = "2) ????      MP 7";
    game.magicMenuEntry3 = "3) ????????  MP10";

    platform::setScreenMode(13);
    platform::cls();
    buildBattleImages();
    platform::cls();
    platform::setScreenMode(10);

    fillMapGrid(game.mapGrid);
    game.playerRow = 2;
    game.playerCol = 2;
    game.keys = 1;
    game.gold = 0;
    game.hp = 10;
    game.mp = 5;
    game.tp = 5;
    game.level = 1;
    game.exp = 0;

    // The generator is left unseeded: the rolls before the first battle are
    // the same in every run.
    return Next::drawStep;
}

}  // namespace game
