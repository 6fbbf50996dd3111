// Placeholders until magic, arts and victory are built.
#include "game/next.h"

namespace game {

Next magicMenu() { return Next::battleRedraw; }
Next castHeal() { return Next::battleRedraw; }
Next castPowerUp() { return Next::battleRedraw; }
Next castFireWall() { return Next::battleRedraw; }
Next artsMenu() { return Next::battleRedraw; }
Next findNewArts() { return Next::battleRedraw; }
Next ppkkComboStrike() { return Next::battleRedraw; }
Next victoryScreen() { return Next::rollEncounter; }
Next statGainScreen() { return Next::rollEncounter; }

}  // namespace game
