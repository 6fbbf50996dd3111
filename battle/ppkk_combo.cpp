// The PP.KK. Combo: a dash to the enemy, two punch-and-kick rounds and a
// heavy hit. It costs 4 TP and gives the enemy no turn.
#include "battle/ppkk_combo.h"

#include <array>

#include "battle/battle_drawing.h"
#include "battle/strikes.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

Next ppkkComboStrike() {
    if (state.tp < 4) {
        platform::locate(17, 10);
        platform::printLine("*More TP is needed*");
        platform::sleepFor(1);
        platform::cls();
        return Next::battleRedraw;
    }

    platform::cls();
    platform::setScreenMode(13);
    drawFaceOff(state.imgEnemy);
    platform::sleepFor(1);

    platform::cls();
    drawStrikeStage();
    drawXor(25, 82, state.imgHeroUppercut);
    platform::sleepFor(1);

    platform::cls();
    drawStrikeStage();
    dashTrail();
    platform::sleepFor(1);

    // In front of the enemy: the P.K. Combo's punch and kick, then one more
    // punch and kick.
    const std::array<const Image*, 11> strikePoses = {
        &state.imgHeroSide, &state.imgHeroWindup, &state.imgHeroPunch,  &state.imgHeroSide,
        &state.imgHeroKick, &state.imgHeroSide,   &state.imgHeroWindup, &state.imgHeroPunch,
        &state.imgHeroSide, &state.imgHeroKick,   &state.imgHeroSide,
    };
    for (const Image* pose : strikePoses) {
        platform::cls();
        drawStrikeStage();
        drawXor(139, 82, *pose);
        platform::sleepFor(1);
    }

    platform::cls();
    platform::store(state.tp, state.tp - 4);
    drawFaceOff(state.imgEnemy);

    // 10 to 28 damage, then a two-second look at it; the enemy gets no turn.
    const bool won = strikeHit(19, 10, 2);
    return won ? Next::victoryScreen : Next::battleRedraw;
}

}  // namespace game
