// The end of the game: the credits roll.
#pragma once

#include "game/next.h"

namespace game {

// Rolls the credits in yellow, then ends the program at the next key.
Next creditsRoll();

// Rolls creditLines up the screen: lineCount - 25 frames, each printing the
// visible lines again one row higher and one new line on row 24, whose end of
// line scrolls the whole text up by one row. column -1 centres every line on
// the 40 columns; startOffset is how far above row 24 the roll begins.
void scrollCredits(int lineCount, int lineColour, int column, float frameDelay, int startOffset);

}  // namespace game
