// What lies next to the hero on the map, in words, for a player who cannot
// see the map: the four cells around Ω in the help page's own names.
#pragma once

#include <string>

namespace game {

// "Up: Wall. Down: Floor. Left: Door. Right: Chest." and, where the hero
// stands on something, what it is ("Here: One Way Door (Key is needed).").
std::string surroundingsDescription();

}  // namespace game
