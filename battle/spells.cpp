// The three spells: the pose sequence that opens each, then its effect.
// No spell gives the enemy a turn.
#include "battle/spells.h"

#include "battle/battle_drawing.h"
#include "battle/flame_effect.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

namespace {

void sceneFrame() {
    platform::cls();
    drawBattleGround();
}

// The hero turns to the player and raises his arms; the fourth pose and its
// wait are the spell's own.
void spellWindUp(const Image& fourthPose, int x, int y, int seconds) {
    sceneFrame();
    drawXor(25, 82, state.imgHeroSide);
    drawEnemy();
    drawTree();
    platform::sleepFor(1);

    sceneFrame();
    drawEnemy();
    drawTree();
    drawXor(25, 82, state.imgHeroFront);
    platform::sleepFor(1);

    sceneFrame();
    drawEnemy();
    drawTree();
    drawXor(25, 76, state.imgHeroCheer);
    platform::sleepFor(1);

    sceneFrame();
    drawEnemy();
    drawTree();
    drawXor(x, y, fourthPose);
    platform::sleepFor(seconds);

    platform::cls();
}

// Leaving mode 13 and coming back is what puts the default palette back
// after the fire ramp.
void restorePalette() {
    platform::setScreenMode(10);
    platform::cls();
    platform::setScreenMode(13);
}

}  // namespace

Next castHeal() {
    spellWindUp(state.imgHeroGlow, 20, 76, 2);
    // Heal only lifts a badly hurt hero to 10; above that the MP are spent for nothing.
    if (state.hp >= 1 && state.hp <= 9) state.hp = 10;
    return Next::battleRedraw;
}

Next castPowerUp() {
    spellWindUp(state.imgHeroGlow, 20, 76, 1);
    flameEffect(powerUpFlames());
    platform::cls();
    platform::store(state.hp, state.hp + 50);
    platform::cls();
    restorePalette();
    return Next::battleRedraw;
}

Next castFireWall() {
    spellWindUp(state.imgHeroUppercut, 25, 82, 1);
    flameEffect(fireWallFlames());
    platform::store(state.enemyHp, state.enemyHp - state.fireWallDamage);
    // The cursor is still home from the wind-up's last clear: the damage
    // shows in the top-left corner over the flames.
    platform::printNumber(state.fireWallDamage);
    platform::printLine("Damage");
    platform::sleepFor(1);
    platform::cls();
    restorePalette();
    return state.enemyHp <= 0 ? Next::victoryScreen : Next::battleRedraw;
}

}  // namespace game
