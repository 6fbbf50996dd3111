// Start-up: a new game from nothing, then the map screen.
#include "game/start_up.h"

#include "game/battle_images.h"
#include "game/game_state.h"
#include "game/map_rows.h"
#include "game/picture_files.h"
#include "platform/platform.h"

namespace game {

Next startUp() {
    // Every run is a new game: nothing of an earlier game may carry over.
    state = GameState{};
    // A game started from the wrong folder still starts; the warning tells
    // the player now why the first battle will stop.
    platform::warnOfMissingPictureFiles(pictureFiles);

    state.artMenuEntry2 = "2) ??????Combo  ";
    state.magicMenuEntry2 = "2) ????      MP 7";
    state.magicMenuEntry3 = "3) ????????  MP10";

    // The images need no screen: the first one the game shows is the map's.
    makeBattleImages();
    platform::setScreenMode(10);

    fillMapGrid(state.mapGrid);
    state.playerRow = 2;
    state.playerCol = 2;
    state.keys = 1;
    state.gold = 0;
    state.hp = 10;
    state.mp = 5;
    state.tp = 5;
    state.level = 1;
    state.exp = 0;

    // The generator is left unseeded: the rolls before the first battle are
    // the same in every run.
    return Next::drawStep;
}

}  // namespace game
