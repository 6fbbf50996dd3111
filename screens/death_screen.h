// The death screen.
#pragma once

namespace game {

// "*YOUR DEAD*", the red band and the melt; the caller then ends the program.
void deathScreen();

}  // namespace game
