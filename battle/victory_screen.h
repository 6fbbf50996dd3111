// The victory screen.
#pragma once

#include "game/next.h"

namespace game {

// The gold and experience won, and the level reached or still to go.
Next victoryScreen();

}  // namespace game
