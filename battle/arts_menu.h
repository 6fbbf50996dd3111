// The arts menu (left arrow).
#pragma once

#include "game/next.h"

namespace game {

// Offers the P.K. Combo, and the PP.KK. Combo once the hidden number was
// typed; 0 looks for a new art.
Next artsMenu();

}  // namespace game
