/*
 * Each screen function returns the Next value of its successor; run turns that value into the next
 * call, and runGame repeats this until a platform::ProgramEnd exception brings the exit code.
 */
#include "game/next.h"
#include "platform/platform.h"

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
    // Each case returns, so control gets here only with a value that matches none of them.
    platform::fatalError("Illegal function call");
}

int runGame() {
    try {
        // Inside the try, so that a ProgramEnd thrown during start-up also becomes an exit code.
        Next next = startUp();
        // The loop has no exit condition: only an exception leaves it, and one of another type
        // than ProgramEnd passes on to the caller.
        for (;;) next = run(next);
    } catch (const platform::ProgramEnd& end) {
        return end.exitCode;
    }
}

}  // namespace game
