// The hero's two strikes that the enemy answers: the plain attack and the
// P.K. Combo. Each frame is drawn from scratch onto a cleared screen and held
// by a pause that a key cuts short; the key stays for the command loop.
#include "battle/player_attack.h"

#include "battle/battle_drawing.h"
#include "battle/strikes.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

using platform::cls;
using platform::sleepFor;

namespace {

// The hero flashes in front pose at x: three quick drawings, each shown for
// one display refresh and cleared, then one more clear. They have no pause of
// their own; the refresh only makes sure the player sees them.
void flashCycle(int x) {
    for (int drawing = 0; drawing < 3; ++drawing) {
        drawXor(x, 82, state.imgHeroFront);
        drawStrikeStage();
        platform::holdFrame();
        cls();
    }
    cls();
}

void flashCycles(int count, int x) {
    for (int cycle = 0; cycle < count; ++cycle) flashCycle(x);
}

// A frame of the strikes: the stage, then the hero in `pose` at x, a second's pause.
void strikeFrame(const Image& pose, int x) {
    drawStrikeStage();
    drawXor(x, 82, pose);
    sleepFor(1);
    cls();
}

}  // namespace

Next playerAttack() {
    cls();
    drawBattleGround();
    drawXor(163, 43, picSword());
    drawXor(25, 82, state.imgHeroSide);
    drawEnemy();
    drawTree();
    sleepFor(1);

    cls();
    drawBattleGround();
    drawXor(25, 82, state.imgHeroSide);
    drawEnemy();
    drawTree();
    sleepFor(1);

    cls();
    drawBattleGround();
    drawXor(25, 82, state.imgHeroFront);
    drawTree();
    drawEnemy();
    sleepFor(1);

    // Not cleared first: the first flash XORs the hero, tree and enemy off
    // the frame above, leaving the ground alone for an instant.
    flashCycles(3, 25);

    drawXor(139, 82, state.imgHeroFront);
    drawStrikeStage();
    sleepFor(1);
    cls();

    drawXor(139, 82, state.imgHeroSide);
    drawStrikeStage();
    sleepFor(1);
    cls();

    strikeFrame(state.imgHeroWindup, 139);

    drawStrikeStage();
    drawXor(139, 82, state.imgHeroPunch);
    if (strikeHit(6, 1, 1)) return Next::victoryScreen;

    drawEnemy();
    drawTree();
    drawBattleGround();
    drawXor(139, 82, state.imgHeroFront);
    sleepFor(1);
    cls();

    drawTree();
    drawEnemy();
    drawBattleGround();
    drawXor(139, 82, state.imgHeroFront);
    sleepFor(1);
    cls();

    flashCycles(11, 139);
    return Next::enemyTurn;
}

Next pkComboStrike() {
    cls();
    platform::setScreenMode(13);
    drawFaceOff(state.imgEnemy);
    sleepFor(1);
    cls();

    strikeFrame(state.imgHeroUppercut, 25);

    drawStrikeStage();
    dashTrail();
    sleepFor(1);
    cls();

    strikeFrame(state.imgHeroSide, 139);
    strikeFrame(state.imgHeroWindup, 139);
    strikeFrame(state.imgHeroPunch, 139);
    strikeFrame(state.imgHeroSide, 139);
    strikeFrame(state.imgHeroKick, 139);
    strikeFrame(state.imgHeroSide, 139);

    // The combo asks nothing of tp: it may go below 0.
    platform::store(state.tp, state.tp - 2);
    drawFaceOff(state.imgEnemy);
    if (strikeHit(10, 5, 2)) return Next::victoryScreen;
    return Next::enemyTurn;
}

}  // namespace game
