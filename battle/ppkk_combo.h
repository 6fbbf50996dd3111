// The PP.KK. Combo.
#pragma once

#include "game/next.h"

namespace game {

// Arts choice 2 once found: 10 to 28 damage for 4 TP, and no enemy turn.
Next ppkkComboStrike();

}  // namespace game
