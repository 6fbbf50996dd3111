// The PP.KK. Combo: a dash to the enemy, two punch-and-kick rounds and a
// heavy hit. It costs 4 TP and gives the enemy no turn.
#include <array>

#include "battle/battle_drawing.h"
#include "battle/strikes.h"
#include "game/game_state.h"
#include "game/next.h"
#include "platform/platform.h"

namespace game {

namespace {

// Ground, tree and enemy: the part every frame of the combo shares.
void groundTreeEnemy() {
    drawBattleGround();
    drawTree();
    drawEnemy();
}

}  // namespace

Next ppkkComboStrike() {
    if (game.tp < 4) {
        platform::locate(17, 10);
        platform::printText("*More TP is needed*", true);
        platform::sleepFor(1);
        platform::cls();
        return Next::battleRedraw;
    }

    platform::cls();
    platform::setScreenMode(13);
    drawBattleGround();
    drawTree();
    drawXor(25, 82, game.imgHeroSide);
    drawEnemy();
    platform::sleepFor(1);

    platform::cls();
    groundTreeEnemy();
    drawXor(25, 82, game.imgHeroUppercut);
    platform::sleepFor(1);

    platform::cls();
    groundTreeEnemy();
    dashTrail();
    platform::sleepFor(1);

    // In front of the enemy: the P.K. Combo's punch and kick, then one more
    // punch and kick.
    const std::array<const Image*, 11> strikePoses = {
        &game.imgHeroSide, &game.imgHeroWindup, &game.imgHeroPunch,  &game.imgHeroSide,
        &game.imgHeroKick, &game.imgHeroSide,   &game.imgHeroWindup, &game.imgHeroPunch,
        &game.imgHeroSide, &game.imgHeroKick,   &game.imgHeroSide,
    };
    for (const Image* pose : strikePoses) {
        platform::cls();
        groundTreeEnemy();
        drawXor(139, 82, *pose);
        platform::sleepFor(1);
    }

    platform::cls();
    platform::store(game.tp, game.tp - 4);
    drawBattleGround();
    drawTree();
    drawXor(25, 82, game.imgHeroSide);
    drawEnemy();

    // 10 to 28 damage, then a two-second look at it; the enemy gets no turn.
    const bool won = strikeHit(19, 10, 2);
    return won ? Next::victoryScreen : Next::battleRedraw;
}

}  // namespace game
