// The enemy's answer to a strike it survived: one blow of 1 to 3 hit points.
#include "battle/enemy_turn.h"

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "screens/death_screen.h"

namespace game {

Next enemyTurn() {
    // The strike left the screen cleared.
    drawFaceOff(state.imgEnemy);
    drawStatsBoxes();
    platform::sleepFor(2);
    platform::cls();

    drawFaceOff(state.imgEnemyStrike);
    platform::sleepFor(1);
    platform::cls();

    platform::store(state.damage, platform::randomBelow(3) + 1);
    platform::printNumber(state.damage);
    platform::printLine("Was afflicted");
    platform::store(state.hp, state.hp - state.damage);
    if (state.hp <= 0) {
        deathScreen();
        platform::endProgram();
    }

    // The message stays above the scene; the lowered hp shows in the boxes
    // of the redraw that follows.
    drawFaceOff(state.imgEnemy);
    platform::sleepFor(1);
    platform::cls();
    return Next::battleRedraw;
}

}  // namespace game
