// The enemy's answer to a strike it survived.
#pragma once

#include "game/next.h"

namespace game {

// One blow of 1 to 3 hit points; a hero left with none dies.
Next enemyTurn();

}  // namespace game
