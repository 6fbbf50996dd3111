// The exploration loop: the map drawn, one key read, the hero moved, the
// encounter rolled.
#pragma once

#include "game/next.h"

namespace game {

// Draws the map, waits for a key and moves the hero by it (or opens the help,
// or ends the game on Escape); the encounter roll comes next.
Next drawStep();

// One roll in 13 starts a battle; otherwise the tile rules come next. Won and
// fled battles come back here too.
Next rollEncounter();

}  // namespace game
