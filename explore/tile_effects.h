// The tile rules applied to the cell under the hero after every roll.
#pragma once

#include "game/next.h"

namespace game {

// Doors, chests, keys, walls, enemies, the boss and the exit; a battle, the
// credits or the next map frame comes next.
Next tileStep();

}  // namespace game
