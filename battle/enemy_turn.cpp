// The enemy's answer to a strike it survived: one blow of 1 to 3 hit points.
#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "game/next.h"
#include "platform/platform.h"
#include "screens/side_screens.h"

namespace game {

namespace {

// G; T; the hero at rest; the enemy in `enemyPose`.
void drawFaceOff(const Image& enemyPose) {
    drawBattleGround();
    drawTree();
    drawXor(25, 82, game.imgHeroSide);
    drawXor(150, 82, enemyPose);
}

}  // namespace

Next enemyTurn() {
    // The strike left the screen cleared.
    drawFaceOff(game.imgEnemy);
    drawStatsBoxes();
    platform::sleepFor(2);
    platform::cls();

    drawFaceOff(game.imgEnemyStrike);
    platform::sleepFor(1);
    platform::cls();

    platform::store(game.damage, platform::randomBelow(3) + 1);
    platform::printNumber(game.damage, false);
    platform::printText("Was afflicted", true);
    platform::store(game.hp, game.hp - game.damage);
    if (game.hp <= 0) {
        deathScreen();
        platform::endProgram();
    }

    // The message stays above the scene; the lowered hp shows in the boxes
    // of the redraw that follows.
    drawFaceOff(game.imgEnemy);
    platform::sleepFor(1);
    platform::cls();
    return Next::battleRedraw;
}

}  // namespace game
