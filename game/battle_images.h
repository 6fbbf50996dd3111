// The eleven battle images, from their pixel tables into the game record.
#pragma once

namespace game {

// Plots each table on the graphics screen one pixel in from the corner,
// captures it with the black row and column before it and clears the
// screen again.
void buildBattleImages();

// The same Images, byte for byte, made straight from the tables without the
// screen: what a new game does.
void makeBattleImages();

}  // namespace game
