// The one loop of the game: each screen returns the next, and the loop runs it.
#include "program/run_game.h"

#include <string>

#include "battle/arts_menu.h"
#include "battle/command_loop.h"
#include "battle/enemy_turn.h"
#include "battle/find_new_arts.h"
#include "battle/magic_menu.h"
#include "battle/player_attack.h"
#include "battle/ppkk_combo.h"
#include "battle/spells.h"
#include "battle/start_battle.h"
#include "battle/stat_gain_screen.h"
#include "battle/victory_screen.h"
#include "explore/exploration_loop.h"
#include "explore/tile_effects.h"
#include "game/start_up.h"
#include "platform/platform.h"
#include "screens/credits_roll.h"
#include "screens/quit_confirmation.h"

namespace game {

Next run(Next next) {
    switch (next) {
        case Next::drawStep: return drawStep();
        case Next::rollEncounter: return rollEncounter();
        case Next::tileStep: return tileStep();
        case Next::startBattle: return startBattle();
        case Next::battleRedraw: return battleRedraw();
        case Next::battleKeyWait: return battleKeyWait();
        case Next::playerAttack: return playerAttack();
        case Next::pkComboStrike: return pkComboStrike();
        case Next::enemyTurn: return enemyTurn();
        case Next::magicMenu: return magicMenu();
        case Next::castHeal: return castHeal();
        case Next::castPowerUp: return castPowerUp();
        case Next::castFireWall: return castFireWall();
        case Next::artsMenu: return artsMenu();
        case Next::findNewArts: return findNewArts();
        case Next::ppkkComboStrike: return ppkkComboStrike();
        case Next::victoryScreen: return victoryScreen();
        case Next::statGainScreen: return statGainScreen();
        case Next::quitConfirmation: return quitConfirmation();
        case Next::creditsRoll: return creditsRoll();
    }
    // Every entry point has its case above: any other value is a fault of the
    // program, not of the player, and nothing sensible can follow it.
    platform::internalError("run was given the impossible entry point Next(" +
                            std::to_string(static_cast<int>(next)) + ")");
}

int runGame(std::optional<Next> entry, const std::function<void()>& afterStartUp) {
    try {
        const Next first = startUp();
        if (afterStartUp) afterStartUp();
        for (Next next = entry.value_or(first);;) next = run(next);
    } catch (const platform::ProgramEnd& end) {
        return end.exitCode;
    }
}

}  // namespace game
