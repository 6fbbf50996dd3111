// Start-up: a new game from nothing.
#pragma once

#include "game/next.h"

namespace game {

// Resets the game record, makes the battle images and the map; the
// exploration loop's draw step comes next.
Next startUp();

}  // namespace game
