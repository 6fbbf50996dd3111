// Battle entry: the battle picture, a fresh enemy and the first scene.
#include "battle/start_battle.h"

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "game/picture_files.h"
#include "platform/platform.h"

namespace game {

Next startBattle() {
    platform::setScreenMode(13);
    platform::cls();
    // Every battle is reseeded from the time of day, so its rolls differ
    // from run to run even though the map's rolls before the first do not.
    platform::randomize(platform::timerSeconds());
    platform::cls();

    // The pictures are read again at every battle start.
    platform::loadPictureFile(picSwordFile, picSwordOffset);
    platform::loadPictureFile(picShieldFile, picShieldOffset);
    platform::loadPictureFile(picMagicFile, picMagicOffset);

    platform::store(state.enemyHp, platform::randomBelow(10) + 2);
    state.enemyMp = 10;
    state.enemyTp = 0;

    platform::cls();
    drawBattleGround();
    drawBattleScene();
    // The boxes' scroll lifts this first scene by 8 pixels; later redraws
    // show it at the layout's places.
    drawStatsBoxes();
    platform::describe(battleSceneDescription);
    return Next::battleKeyWait;
}

}  // namespace game
