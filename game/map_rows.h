// The dungeon map as it stands at the start of every game.
#pragma once

#include <array>
#include <string_view>

#include "game/game_state.h"

namespace game {

// Row r (1-based) of a new game's map is startingMapRows()[r - 1]: exactly 80
// code page 437 bytes, the dungeon in columns 1..65 and the panel frame in 67..80.
const std::array<std::string_view, mapRows>& startingMapRows();

// Puts the starting rows into `grid`, replacing whatever it held.
void fillMapGrid(MapGrid& grid);

}  // namespace game
