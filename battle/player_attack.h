// The two strikes that the enemy answers.
#pragma once

#include "game/next.h"

namespace game {

// The plain attack (right arrow): 1 to 6 damage.
Next playerAttack();

// The P.K. Combo (arts choice 1): 5 to 14 damage for 2 TP.
Next pkComboStrike();

}  // namespace game
