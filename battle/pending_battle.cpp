// Placeholders until the battle is built: a roll of 2 goes on like any other.
#include "battle/battle_drawing.h"
#include "game/next.h"
#include "platform/platform.h"
#include "screens/side_screens.h"

namespace game {

Next startBattle() { return Next::tileStep; }
Next battleRedraw() { return Next::rollEncounter; }
Next battleKeyWait() { return Next::rollEncounter; }
Next playerAttack() { return Next::rollEncounter; }
Next pkComboStrike() { return Next::rollEncounter; }
Next enemyTurn() { return Next::rollEncounter; }
void drawBattleGround() {}
void drawPlayerBox(int, int) {}
void drawStatsBoxes() {}
void deathScreen() {}

}  // namespace game
