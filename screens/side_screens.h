// The side screens that return to their caller.
#pragma once

namespace game {

void helpScreen();
void deathScreen();

}  // namespace game
