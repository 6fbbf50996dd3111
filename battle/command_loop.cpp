// The battle command loop: the scene, then the player's command key.
#include "battle/command_loop.h"

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

Next battleRedraw() {
    // The screen is empty here, so the boxes' scroll moves only the player's box.
    drawStatsBoxes();
    drawBattleGround();
    drawBattleScene();
    return Next::battleKeyWait;
}

Next battleKeyWait() {
    platform::asking(platform::Question::battleCommand);
    for (;;) {
        state.keyText = platform::inkey();
        // Escape leaves the battle on the screen behind the quit question.
        if (state.keyText == platform::key::escape) return Next::quitConfirmation;
        if (!state.keyText.empty()) break;
    }
    state.commandKey = state.keyText;

    if (state.commandKey == platform::key::down) {
        // Flight: no reward, no penalty, and straight into a new roll.
        platform::cls();
        platform::setScreenMode(10);
        return Next::rollEncounter;
    }
    if (state.commandKey == platform::key::left) return Next::artsMenu;
    if (state.commandKey == platform::key::up) return Next::magicMenu;
    if (state.commandKey == platform::key::right) return Next::playerAttack;

    platform::cls();
    return Next::battleRedraw;
}

}  // namespace game
