// Battle entry.
#pragma once

#include "game/next.h"

namespace game {

// Reseeds the generator, loads the picture files, rolls a fresh enemy and draws
// the first scene; the command loop's key wait comes next.
Next startBattle();

}  // namespace game
