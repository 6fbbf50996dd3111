// The stat-gain screen after a level-up: the box with the old values, the
// rolled gains beside it, and the new values set from the gains alone.
#include "battle/stat_gain_screen.h"

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

namespace {

void gainAt(int row, int gain) {
    platform::locate(row, 24);
    platform::printText("+");
    platform::printNumberLine(gain);
}

}  // namespace

Next statGainScreen() {
    const int b = state.levelUpGainBase;
    const int k = state.levelUpMultiplier;

    platform::cls();
    drawBattleGround();
    drawXor(153, 81, state.imgHeroFront);
    drawTree();

    platform::store(state.hpGain, platform::randomBelow(7) + b);
    platform::store(state.mpGain, platform::randomBelow(7) + b);
    platform::store(state.tpGain, platform::randomBelow(7) + b);

    drawPlayerBox(3, 16);
    gainAt(4, state.hpGain);
    gainAt(5, state.mpGain);
    gainAt(6, state.tpGain);

    // Set, not added: a hero who had more after Power up comes out with less.
    platform::store(state.hp, 10 + k * state.hpGain);
    platform::store(state.mp, 5 + k * state.mpGain);
    platform::store(state.tp, 5 + k * state.tpGain);

    // A key still waiting from the victory screen does not end this wait.
    platform::asking(platform::Question::anyKey);
    platform::sleepFor(0);
    platform::setScreenMode(10);
    return Next::rollEncounter;
}

}  // namespace game
