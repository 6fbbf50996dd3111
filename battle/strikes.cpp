// The stage, the dash and the hit that the hero's strikes share.
#include "battle/strikes.h"

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

void drawStrikeStage() {
    drawBattleGround();
    drawTree();
    drawEnemy();
}

void dashTrail() {
    for (int x = 30; x <= 134; x += 8) drawXor(x, 82, state.imgHeroSide);
}

bool strikeHit(int range, int base, int pauseSeconds) {
    platform::store(state.damage, platform::randomBelow(range) + base);
    platform::printNumber(state.damage);
    platform::printLine("Damage");
    platform::store(state.enemyHp, state.enemyHp - state.damage);
    platform::printNumber(state.damage);
    platform::printLine("Damage");
    // The scroll pushes the first line out: one damage line stays in view.
    drawStatsBoxes();
    platform::sleepFor(pauseSeconds);
    platform::cls();
    return state.enemyHp <= 0;
}

}  // namespace game
