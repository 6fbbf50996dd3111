// Escape in battle: the quit question.
#pragma once

#include "game/next.h"

namespace game {

// "y" ends the program, "n" goes back to the battle, any other key rolls the
// credits.
Next quitConfirmation();

}  // namespace game
