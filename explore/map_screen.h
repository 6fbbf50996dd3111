// The exploration screen: the map rows, the status panel and the hero.
#pragma once

namespace game {

// Repaints every cell of rows 1..22 from GameState, so nothing of the last
// frame (the old Ω, old numbers, the "was found" messages) survives.
void drawMapScreen();

}  // namespace game
