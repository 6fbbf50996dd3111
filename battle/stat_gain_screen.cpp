// The stat-gain screen after a level-up: the box with the old values, the
// rolled gains beside it, and the new values set from the gains alone.
#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "game/next.h"
#include "platform/platform.h"

namespace game {

namespace {

void gainAt(int row, int gain) {
    platform::locate(row, 24);
    platform::printText("+", false);
    platform::printNumber(gain, true);
}

}  // namespace

Next statGainScreen() {
    const int b = game.levelUpGainBase;
    const int k = game.levelUpMultiplier;

    platform::cls();
    drawBattleGround();
    drawXor(153, 81, game.imgHeroFront);
    drawTree();

    platform::store(game.hpGain, platform::randomBelow(7) + b);
    platform::store(game.mpGain, platform::randomBelow(7) + b);
    platform::store(game.tpGain, platform::randomBelow(7) + b);

    drawPlayerBox(3, 16);
    gainAt(4, game.hpGain);
    gainAt(5, game.mpGain);
    gainAt(6, game.tpGain);

    // Set, not added: a hero who had more after Power up comes out with less.
    platform::store(game.hp, 10 + k * game.hpGain);
    platform::store(game.mp, 5 + k * game.mpGain);
    platform::store(game.tp, 5 + k * game.tpGain);

    // A key still waiting from the victory screen does not end this wait.
    platform::sleepFor(0);
    platform::setScreenMode(10);
    return Next::rollEncounter;
}

}  // namespace game
