// The chain of screens that is the game.
#pragma once

#include "game/next.h"

namespace game {

// Runs the screen of one entry point and returns the one that comes next.
Next run(Next next);

// Start-up, then the chain of screens until the program ends; the exit code.
int runGame();

}  // namespace game
