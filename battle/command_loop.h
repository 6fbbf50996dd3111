// The battle command loop.
#pragma once

#include "game/next.h"

namespace game {

// Draws the stats boxes and the scene on an empty screen.
Next battleRedraw();

// Waits for the command key: attack, magic, arts, flight or quit.
Next battleKeyWait();

}  // namespace game
