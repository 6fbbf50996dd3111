// The named entry points of the game's screens. Each screen is a function that
// runs its straight sequence and returns the entry point that comes next;
// runGame's loop (program/run_game.h) calls them one after another, so a game of
// ten thousand battles runs on the same stack as a game of one. Each screen's
// function is declared in the header of its own file.
#pragma once

namespace game {

enum class Next {
    drawStep,       // explore: draw the map, read a key, dispatch
    rollEncounter,  // explore: the encounter roll
    tileStep,       // explore: the two tile passes
    startBattle,    // battle entry
    battleRedraw,   // battle command loop: redraw
    battleKeyWait,  // battle command loop: key
    playerAttack,   // right arrow
    pkComboStrike,  // arts choice 1
    enemyTurn,      // after a strike the enemy survived
    magicMenu,      // up arrow
    castHeal,
    castPowerUp,
    castFireWall,
    artsMenu,         // left arrow
    findNewArts,      // arts choice 0
    ppkkComboStrike,  // arts choice 2 in the second form
    victoryScreen,
    statGainScreen,
    quitConfirmation,  // Escape in battle
    creditsRoll,       // the end of the game
};

}  // namespace game
